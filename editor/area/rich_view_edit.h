#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/area/document_bridge.h"
#include "editor/document/document.h"
#include "editor/document/document_limits.h"
#include "editor/document/field_values.h"
#include "editor/richtext/edit_trail.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

// The editor's editing area: the source document shown and edited as rich
// text, with markers and pictures inline. It owns the document's style
// tables; text runs refer to their style by number.
namespace lum::editor {

class TextObjectHandler;

// Items of the shown document and where each one lies in the QTextDocument.
struct DocumentSnapshot {
    document::Document document;   // as saveDocument() wants it
    std::vector<ItemPlace> places; // places[i] for item i of DocumentItems(document)
};

// Our own clipboard form: the *.abc JSON of the copied fragment.
inline constexpr char kFragmentMimeType[] = "application/x-lumcraft8-fragment";

class TRichViewEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichViewEdit(QWidget* parent = nullptr);

    // New document: the initial style tables, empty, not modified, no undo.
    void clearDocument();
    // Replaces everything (styles, paragraphs, background); not modified;
    // undo emptied.
    void loadDocument(const document::Document& doc);
    // The whole document as the model, with the item → position map.
    DocumentSnapshot snapshot() const;
    document::Document toDocument() const { return snapshot().document; }

    const std::vector<document::TextStyle>& textStyles() const { return textStyles_; }
    const std::vector<document::ParagraphStyle>& paragraphStyles() const {
        return paragraphStyles_;
    }
    // The style number text typed next takes: after a caret move, that of
    // the text the caret stands in (richtext::insertionStyle); after a
    // colour button, the colours chosen, until the caret moves.
    int currentTextStyle() const { return currentStyle_; }
    // Colour buttons: the text colour, then the background, each found in
    // the table or appended; one undo step. With no selection it sets the
    // style of the text typed next. Each font of a selection is kept.
    void applyColourPair(image::Colour text, image::Colour background);

    // Inserts a standard marker of `kind` with `selected` at the caret as one
    // undo step; the caret stands right after it, with no selection.
    void insertMarker(effectprogram::MarkerKind kind, int selected);
    // The document position of the marker under a point of the viewport.
    std::optional<int> markerAt(QPoint viewportPos) const;
    // Opens the list of the marker at `position` below it; choosing an entry
    // selects it in the marker. The menu deletes itself when closed.
    QMenu* openMarkerList(int position);
    // Selects entry `selected` in the marker at `position`: one undo step.
    void setMarkerSelection(int position, int selected);

    // Inserts a field named `name` at the caret in the style typed text
    // takes there (currentTextStyle), as one undo step.
    void insertField(const std::string& name);
    // The values the fields show; they are laid out again.
    void setFieldValues(const document::FieldValues& values);

    // The bitmap of the picture selected, or right after / before the caret.
    std::optional<image::Bitmap> pictureAtCaret() const;
    // Inserts a picture at the caret, shown at the display size given (the
    // stored bitmap keeps its size).
    void insertPicture(const image::Bitmap& picture, int displayWidth, int displayHeight);

    // The caret before item i (no selection) / item i selected, scrolled
    // into view. Items past the end are ignored.
    void placeCaretBeforeItem(std::size_t item);
    void selectItem(std::size_t item);

    // The check reads a snapshot while the user goes on editing: until the
    // next one or stopFollowing(), the places of its items follow the edits
    // made since, so the check points at the item it read wherever that
    // item now stands.
    DocumentSnapshot followedSnapshot();
    void stopFollowing();
    // As placeCaretBeforeItem() and selectItem(), for an item of the
    // followed snapshot; without one, nothing happens.
    void placeCaretBeforeFollowedItem(std::size_t item);
    void selectFollowedItem(std::size_t item);

    // The paragraph the live preview plays, marked by a bar in the left
    // margin beside all its lines: the text keeps its own colours. The mark
    // stays with the paragraph as the document is edited.
    void markParagraph(const QTextBlock& block);
    void clearParagraphMark();
    // The marked paragraph; invalid when none is marked.
    QTextBlock markedParagraph() const;

    // Searches from the caret; on success the match is selected and scrolled
    // into view. Whole word: bounded by non-letters and non-digits.
    bool findText(const QString& text, bool matchCase, bool down, bool wholeWord);
    void selectCurrentWord();
    void deleteSelection();

    // Puts the caret at the document position nearest a viewport point.
    void moveCaretToPoint(QPoint viewportPos);

    // The bounds a paste or an insertion keeps the document within: the
    // loader's, so that a saved document always opens again.
    void setDocumentLimits(const document::DocumentLimits& limits) { limits_ = limits; }

signals:
    // Whenever the caret's text style may have changed.
    void currentTextStyleChanged(int style);
    // A paste or an insertion was refused: the document would have passed
    // a bound of what can be opened; `why` names it, in the user's words.
    void insertionRefused(const QString& why);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void resetTables();
    void rebuildTextFormats();
    const QTextCharFormat& formatOfStyle(int style) const;
    void setCurrentStyle(int style);
    void followCaret();
    void insertWithin(const document::Document& addition, const std::function<void()>& edit);
    void insertItems(const document::Document& fragment);
    void insertObject(const QTextCharFormat& format);
    bool insertFragment(const QByteArray& json);
    bool insertHtml(const QString& html);
    void insertPlainText(const QString& text);
    void insertImage(const QImage& image);
    QRect objectRect(int position) const;
    bool isObjectAt(int position) const;
    QTextCharFormat charFormatAt(int position) const;
    std::optional<ItemPlace> placeOfItem(std::size_t item) const;
    void showPlace(ItemPlace place, bool selected);
    DocumentSnapshot snapshotRange(int from, int to) const;

    std::vector<document::TextStyle> textStyles_;
    std::vector<document::ParagraphStyle> paragraphStyles_;
    std::vector<QTextCharFormat> textFormats_; // one for each text style
    image::Colour background_ = image::kBlack;
    int currentStyle_ = 0;
    TextObjectHandler* objects_ = nullptr;
    document::DocumentLimits limits_;
    // What the document takes at most, kept between insertions; measured
    // again after any other change.
    std::optional<document::DocumentMeasure> measured_;
    // The places of the followed snapshot's items, and the edits since.
    std::optional<std::vector<ItemPlace>> followed_;
    richtext::EditTrail trail_;
    QTextCursor markedParagraph_; // null when no paragraph is marked
};

} // namespace lum::editor
