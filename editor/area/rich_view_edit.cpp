/*
 * Runs the editing area as a QTextEdit whose text and inline objects can be read back as source
 * items. Loading fills the style tables, builds a character format for each text style and inserts
 * the paragraphs; snapshots go the other way through readRange and also give each item's place.
 * Pastes, markers, pictures and fields pass through insertWithin, which refuses what would break
 * the document limits. Caret moves set the current style, which typing, fields and plain text
 * pastes then use. After followedSnapshot, edits are recorded so that item numbers from that
 * snapshot still lead to their text.
 */
#include "editor/area/rich_view_edit.h"

#include "editor/area/text_object_handler.h"
#include "editor/area/text_objects.h"
#include "editor/richtext/insertion_limits.h"
#include "editor/richtext/insertion_style.h"
#include "editor/richtext/style_table.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

namespace lum::editor {

namespace {

// The unlit LED panel the editing area imitates.
const QColor kAreaColour(56, 0, 0);

// Each inline object is one such character in the text; what it is and holds lies in the
// character's format.
const QString kObjectChar(QChar::ObjectReplacementCharacter);

// The played paragraph's bar: bright on the dark red area, in the document's
// left margin, where no text run and no text background reaches.
const QColor kParagraphMark(255, 200, 40);
constexpr int kParagraphMarkWidth = 3;

} // namespace

// clearDocument comes last because it fills the style tables and formats, which the other methods
// expect to hold at least one entry.
TRichViewEdit::TRichViewEdit(QWidget* parent)
    : QTextEdit(parent), objects_(new TextObjectHandler(this)) {
    setToolTip(QCoreApplication::translate(
        "EditingArea", "Начните работу со вставки эффекта вывода, затем введите Ваш текст"));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kAreaColour);
    // The caret and text without a colour of its own must show on dark red.
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    auto* layout = document()->documentLayout();
    // One handler draws and measures all four object types.
    for (int type : {kMarkerObject, kPictureObject, kControlObject, kFieldObject})
        layout->registerHandler(type, objects_);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichViewEdit::followCaret);
    // Any change of the text makes the cached measure stale; insertWithin takes it anew when it is
    // next needed.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { measured_.reset(); });
    // Edits are recorded only while a followed snapshot exists, as the trail is meaningless
    // without positions to start from.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int at, int removed, int added) {
                if (followed_)
                    trail_.edited(at, removed, added);
            });
    clearDocument();
}

// Runs `edit` only if the document with `addition` stays within the limits; otherwise it emits
// insertionRefused and changes nothing. `addition` must describe what `edit` puts in. A selection
// that `edit` will replace still counts, so the estimate errs upwards.
void TRichViewEdit::insertWithin(const document::Document& addition,
                                 const std::function<void()>& edit) {
    if (!measured_)
        measured_ = document::measureDocument(snapshot().document);
    // The two measured apart take at least what the whole does.
    const document::DocumentMeasure after = *measured_ + document::measureDocument(addition);
    if (const auto bound = document::boundPassed(after, limits_)) {
        emit insertionRefused(QString::fromStdString(richtext::refusalText(*bound, limits_)));
        return;
    }
    // The order matters: the edit fires contentsChanged, which empties measured_, so the new sum
    // has to be stored afterwards. That spares the next insertion a walk over the whole document.
    edit();
    measured_ = after;
}

// Puts back the tables and background of a new document; the text and the current style number are
// left alone.
void TRichViewEdit::resetTables() {
    const document::Document fresh;
    textStyles_ = fresh.textStyles;
    paragraphStyles_ = fresh.paragraphStyles;
    background_ = fresh.background;
    rebuildTextFormats();
}

// Keeps textFormats_ parallel to textStyles_: entry i is the format of style i and carries that
// number. Run it after each change to textStyles_, before a number is looked up.
void TRichViewEdit::rebuildTextFormats() {
    textFormats_.clear();
    for (std::size_t i = 0; i < textStyles_.size(); ++i)
        textFormats_.push_back(textFormat(textStyles_[i], static_cast<int>(i)));
}

// A number outside the table reads as style 0, so the table must not be empty. The reference
// points into textFormats_ and does not survive rebuildTextFormats.
const QTextCharFormat& TRichViewEdit::formatOfStyle(int style) const {
    if (style < 0 || static_cast<std::size_t>(style) >= textFormats_.size())
        style = 0;
    return textFormats_[static_cast<std::size_t>(style)];
}

void TRichViewEdit::clearDocument() {
    loadDocument(document::Document{});
}

// Replaces text, tables and background. The tables are settled before any text goes in, because
// the paragraphs are inserted with formats looked up by number.
void TRichViewEdit::loadDocument(const document::Document& doc) {
    QTextDocument* d = document();
    // Turning undo off empties its history; the load itself is no edit.
    d->setUndoRedoEnabled(false);
    textStyles_ = doc.textStyles;
    // Both tables are kept from being empty; textFormats_[0] below relies on it.
    if (textStyles_.empty())
        textStyles_.push_back(document::Document::normalTextStyle());
    paragraphStyles_ = doc.paragraphStyles;
    if (paragraphStyles_.empty())
        paragraphStyles_ = document::Document{}.paragraphStyles;
    background_ = doc.background;
    rebuildTextFormats();
    d->clear();
    QTextCursor c(d);
    c.beginEditBlock();
    // The first paragraph joins the block that is already there, so that block has to be given the
    // paragraph's format here. Later paragraphs start blocks of their own.
    c.setBlockFormat(
        blockFormat(paragraphStyles_, doc.paragraphs.empty() ? 0 : doc.paragraphs.front().style));
    c.setBlockCharFormat(textFormats_[0]);
    insertParagraphs(c, doc.paragraphs, textFormats_, paragraphStyles_, TextItemBounds::Keep);
    c.endEditBlock();
    d->setUndoRedoEnabled(true);
    d->setModified(false);
    currentStyle_ = 0;
    setTextCursor(QTextCursor(d));
    // Called outright, so that the current style is worked out from the new text even if the caret
    // did not move.
    followCaret();
}

// Reads positions [from, to) as a document of its own. The style tables are copied whole, used or
// not, so that the items' numbers stay valid.
DocumentSnapshot TRichViewEdit::snapshotRange(int from, int to) const {
    RangeItems range = readRange(*document(), from, to);
    DocumentSnapshot s;
    s.document.background = background_;
    s.document.textStyles = textStyles_;
    s.document.paragraphStyles = paragraphStyles_;
    s.document.paragraphs = std::move(range.paragraphs);
    s.places = std::move(range.places);
    return s;
}

DocumentSnapshot TRichViewEdit::snapshot() const {
    // characterCount() includes the end of the last paragraph, which is left out: a text "ab"
    // counts 3 and is read as [0, 2).
    DocumentSnapshot s = snapshotRange(0, document()->characterCount() - 1);
    // An empty area is a document without paragraphs, as a new one is.
    auto& paragraphs = s.document.paragraphs;
    // A single empty paragraph in another style than 0 is kept, since its alignment would be lost.
    if (paragraphs.size() == 1 && paragraphs.front().items.empty() && paragraphs.front().style == 0)
        paragraphs.clear();
    return s;
}

namespace {

// The format of the character at `position` (not of the one before it).
QTextCharFormat formatAt(const QTextDocument& doc, int position) {
    // A cursor needs a document it may change; here it only reads.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position);
    // charFormat() reports the character before the cursor, so for position 5 the cursor ends at
    // 6. Position + 1 must therefore exist in the document.
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

bool hasObjectAt(const QTextDocument& doc, int position) {
    return position >= 0 && position < doc.characterCount() &&
           doc.characterAt(position) == QChar::ObjectReplacementCharacter;
}

// The text style of the character at `position`, if it is text of a block.
std::optional<int> textStyleAt(const QTextDocument& doc, int position) {
    // The last character of a document is a paragraph end, not text.
    if (position < 0 || position >= doc.characterCount() - 1)
        return std::nullopt;
    const QTextBlock block = doc.findBlock(position);
    // length() counts the paragraph end. A block at 10 holding "abc" has length 4: its text is 10
    // to 12, and 13 is refused here.
    if (position >= block.position() + block.length() - 1)
        return std::nullopt; // the paragraph end
    const QTextCharFormat f = formatAt(doc, position);
    if (f.objectType() != QTextFormat::NoObject)
        return std::nullopt;
    // Text that carries no style number reads as style 0, as it does in applyColourPair.
    return f.hasProperty(kTextStyleProperty) ? f.intProperty(kTextStyleProperty) : 0;
}

} // namespace

bool TRichViewEdit::isObjectAt(int position) const {
    return hasObjectAt(*document(), position);
}

QTextCharFormat TRichViewEdit::charFormatAt(int position) const {
    return formatAt(*document(), position);
}

// The signal goes out even if the number stays the same.
void TRichViewEdit::setCurrentStyle(int style) {
    currentStyle_ = style;
    emit currentTextStyleChanged(style);
}

// Works out the style for text typed at the caret. It runs on each caret move and so overwrites a
// style the user has just chosen; keyPressEvent puts that back after a line end.
void TRichViewEdit::followCaret() {
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    const QTextDocument& d = *document();
    const int start = block.position();
    const auto styleAt = [&](std::size_t i) { return textStyleAt(d, start + static_cast<int>(i)); };
    // insertionStyle sees only offsets within the paragraph: with the caret at 13 in a block that
    // starts at 10 and has length 6, it gets offset 3 and text length 5.
    setCurrentStyle(richtext::insertionStyle(static_cast<std::size_t>(c.position() - start),
                                             static_cast<std::size_t>(block.length() - 1),
                                             styleAt));
}

// Without a selection the colours only change the style for the next typed text. With one, the
// runs are gathered first, their new style numbers worked out together, and then the formats
// rewritten.
void TRichViewEdit::applyColourPair(image::Colour text, image::Colour background) {
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        const auto result =
            richtext::applyColourPair(textStyles_, {currentStyle_}, text, background);
        rebuildTextFormats();
        setCurrentStyle(result.front());
        return;
    }
    struct Run {
        int start, end, style;
        std::optional<document::FieldItem> field;
    };
    // Gathered before anything is changed: setting formats splits and joins fragments, which would
    // upset the iteration over them.
    std::vector<Run> runs;
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Clips the fragment to the selection: fragment [3, 10) with selection [5, 8) gives
            // [5, 8). A fragment wholly outside gives start >= end and is skipped.
            const int start = std::max(from, f.position());
            const int end = std::min(to, f.position() + f.length());
            const QTextCharFormat fmt = f.charFormat();
            // Fields take colours as the text around them does.
            const bool field = fmt.objectType() == kFieldObject;
            if (start >= end || (fmt.objectType() != QTextFormat::NoObject && !field))
                continue;
            runs.push_back(
                {start, end,
                 fmt.hasProperty(kTextStyleProperty) ? fmt.intProperty(kTextStyleProperty) : 0,
                 field ? fieldOf(fmt) : std::nullopt});
        }
    }
    // Kept parallel to `runs`, so that finals[i] is the new style of runs[i].
    std::vector<int> styles;
    for (const Run& r : runs)
        styles.push_back(r.style);
    const std::vector<int> finals =
        richtext::applyColourPair(textStyles_, styles, text, background);
    rebuildTextFormats();
    // The cursor is about to be used for the rewriting. Format changes do not move positions, so
    // these two restore the selection exactly, including its direction.
    const int anchor = c.anchor();
    const int position = c.position();
    c.beginEditBlock();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A run whose style stays is left alone, unless it carries no style number: it was only
        // read as 0 and gets the number written now.
        if (finals[i] == runs[i].style &&
            formatAt(*document(), runs[i].start).hasProperty(kTextStyleProperty))
            continue;
        c.setPosition(runs[i].start);
        c.setPosition(runs[i].end, QTextCursor::KeepAnchor);
        // setCharFormat replaces the whole format, and a field's data lives there. The field is
        // therefore built anew with its new style; a plain text format would turn it into a bare
        // object character.
        if (runs[i].field) {
            runs[i].field->style = finals[i];
            c.setCharFormat(fieldFormat(*runs[i].field, formatOfStyle(finals[i])));
        } else {
            c.setCharFormat(formatOfStyle(finals[i]));
        }
    }
    c.endEditBlock();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
    followCaret();
}

void TRichViewEdit::insertObject(const QTextCharFormat& format) {
    QTextCursor c = textCursor();
    // The item goes in at the caret; a selection is left as it stands.
    c.clearSelection();
    // The format makes the character an object; the character by itself says nothing of its kind.
    c.insertText(kObjectChar, format);
    setTextCursor(c);
    ensureCursorVisible();
}

namespace {

// Wraps one item as a document, so that insertWithin can measure it like any other addition.
document::Document documentOf(document::Item item) {
    document::Document d;
    d.newParagraph();
    d.append(std::move(item));
    return d;
}

} // namespace

void TRichViewEdit::insertMarker(effectprogram::MarkerKind kind, int selected) {
    const auto marker = document::MarkerItem::standard(kind, selected);
    insertWithin(documentOf(marker), [&] { insertObject(markerFormat(marker)); });
}

// Inserts the picture at the caret, or nothing if it is empty. Width and height are handled apart:
// 40 and 0 set the shown width to 40 and keep the height fromBitmap gave.
void TRichViewEdit::insertPicture(const image::Bitmap& picture, int displayWidth,
                                  int displayHeight) {
    if (picture.empty())
        return;
    document::PictureItem item = document::PictureItem::fromBitmap(picture);
    if (displayWidth > 0)
        item.displayWidth = displayWidth;
    if (displayHeight > 0)
        item.displayHeight = displayHeight;
    insertWithin(documentOf(item), [&] { insertObject(pictureFormat(item)); });
}

void TRichViewEdit::insertField(const std::string& name) {
    const document::FieldItem field{name, currentStyle_};
    insertWithin(documentOf(field),
                 [&] { insertObject(fieldFormat(field, formatOfStyle(currentStyle_))); });
}

// The values are held by the object handler, not in the text. The whole document is marked dirty
// so that it is laid out again with them.
void TRichViewEdit::setFieldValues(const document::FieldValues& values) {
    objects_->setFieldValues(values);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

// Looks first at a selected single character, then at the character after the caret, then at the
// one before: with the caret at 7 it tries 7, then 6. Pictures without a bitmap are passed over,
// and the result is a copy.
std::optional<image::Bitmap> TRichViewEdit::pictureAtCaret() const {
    const QTextCursor c = textCursor();
    std::vector<int> candidates;
    if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == 1)
        candidates.push_back(c.selectionStart());
    candidates.push_back(c.position());
    candidates.push_back(c.position() - 1);
    for (int p : candidates) {
        if (!isObjectAt(p))
            continue;
        if (auto picture = pictureOf(formatAt(*document(), p)); picture && picture->bitmap)
            return *picture->bitmap;
    }
    return std::nullopt;
}

// The object's rectangle in document coordinates; callers working in the viewport have to take the
// scroll offset into account. It is empty if the position has no layout or line.
QRect TRichViewEdit::objectRect(int position) const {
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout* layout = block.layout();
    if (!layout)
        return {};
    const int rel = position - block.position();
    const QTextLine line = layout->lineForTextPosition(rel);
    if (!line.isValid())
        return {};
    const QSizeF size = objects_->intrinsicSize(const_cast<QTextDocument*>(document()), position,
                                                formatAt(*document(), position));
    const QPointF origin = layout->position();
    const qreal x = origin.x() + line.cursorToX(rel);
    // Objects stand on the baseline. With the block at y 4, the line at 20 and an ascent of 15,
    // the baseline is 39, so an object 12 high has its top at 27.
    const qreal bottom = origin.y() + line.y() + line.ascent();
    return QRectF(x, bottom - size.height(), size.width(), size.height()).toAlignedRect();
}

// Finds the marker under a viewport point and returns its position. The scroll offset is added
// because hit testing works in document coordinates.
std::optional<int> TRichViewEdit::markerAt(QPoint viewportPos) const {
    const QPoint docPoint =
        viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(docPoint, Qt::FuzzyHit);
    if (hit < 0)
        return std::nullopt;
    // The hit is a caret position, and on the right half of an object that is the position behind
    // it, hence hit - 1. A fuzzy hit also answers for points beside the text, so the rectangle has
    // the last word.
    for (int p : {hit, hit - 1}) {
        if (isObjectAt(p) && formatAt(*document(), p).objectType() == kMarkerObject &&
            objectRect(p).contains(docPoint))
            return p;
    }
    return std::nullopt;
}

// Shows the marker's entries as a menu below it, or returns null if no marker stands there.
// popup() returns at once and the menu deletes itself on closing, so the returned pointer must not
// be kept beyond that.
QMenu* TRichViewEdit::openMarkerList(int position) {
    if (!isObjectAt(position))
        return nullptr;
    const auto marker = markerOf(formatAt(*document(), position));
    if (!marker)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (std::size_t i = 0; i < marker->entries.size(); ++i) {
        QAction* a = menu->addAction(shownMarkerEntry(marker->kind, marker->entries[i]));
        a->setCheckable(true);
        a->setChecked(static_cast<int>(i) == marker->selected);
        // Only the position is captured, not the marker; setMarkerSelection reads the marker again
        // when an entry is chosen.
        connect(a, &QAction::triggered, this,
                [this, position, i] { setMarkerSelection(position, static_cast<int>(i)); });
    }
    // From document to viewport coordinates; mapToGlobal then needs the viewport's own origin.
    const QRect r = objectRect(position).translated(-horizontalScrollBar()->value(),
                                                    -verticalScrollBar()->value());
    menu->setMinimumWidth(r.width());
    menu->popup(viewport()->mapToGlobal(r.bottomLeft()));
    // The keys move on from the marker's own entry, as in a value box.
    if (marker->selected >= 0 && marker->selected < menu->actions().size())
        menu->setActiveAction(menu->actions().at(marker->selected));
    return menu;
}

// Changes the chosen entry by rewriting one property of the object's format; the text keeps its
// length and all positions stay valid.
void TRichViewEdit::setMarkerSelection(int position, int selected) {
    if (!isObjectAt(position))
        return;
    QTextCharFormat f = formatAt(*document(), position);
    const auto marker = markerOf(f);
    // Choosing the entry already selected ends here, so it makes no edit and no undo step.
    if (!marker || selected < 0 || static_cast<std::size_t>(selected) >= marker->entries.size() ||
        selected == marker->selected)
        return;
    f.setProperty(kMarkerSelectedProperty, selected);
    // A cursor of its own leaves the user's caret and selection where they are.
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
}

// Item numbers count through all paragraphs in order, as they stand in the text now. Each call
// reads the whole document. For numbers from an earlier snapshot use the followed variants.
std::optional<ItemPlace> TRichViewEdit::placeOfItem(std::size_t item) const {
    const DocumentSnapshot s = snapshot();
    if (item >= s.places.size())
        return std::nullopt;
    return s.places[item];
}

// Both ends are clamped to the valid caret positions: with a characterCount() of 10 those are 0 to
// 9. With `selected` the caret ends up behind the item.
void TRichViewEdit::showPlace(ItemPlace place, bool selected) {
    const int last = document()->characterCount() - 1;
    QTextCursor c(document());
    c.setPosition(std::clamp(place.start, 0, last));
    if (selected)
        c.setPosition(std::clamp(place.end, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void TRichViewEdit::placeCaretBeforeItem(std::size_t item) {
    if (const auto place = placeOfItem(item))
        showPlace(*place, false);
}

void TRichViewEdit::selectItem(std::size_t item) {
    if (const auto place = placeOfItem(item))
        showPlace(*place, true);
}

// Takes a snapshot and starts following its items. The trail is emptied together with storing the
// places, since its edits must count from exactly these positions. A second call drops the earlier
// snapshot's places.
DocumentSnapshot TRichViewEdit::followedSnapshot() {
    DocumentSnapshot s = snapshot();
    followed_ = s.places;
    trail_.clear();
    return s;
}

void TRichViewEdit::stopFollowing() {
    followed_.reset();
    trail_.clear();
}

// The stored start is carried through the edits made since: an item read at 10 is looked for at 13
// once three characters have gone in at position 2. Without a followed snapshot, or with a number
// beyond it, the caret stays.
void TRichViewEdit::placeCaretBeforeFollowedItem(std::size_t item) {
    if (!followed_ || item >= followed_->size())
        return;
    const int start = trail_.follow((*followed_)[item].start, richtext::EditTrail::Side::Start);
    showPlace({start, start}, false);
}

void TRichViewEdit::selectFollowedItem(std::size_t item) {
    if (!followed_ || item >= followed_->size())
        return;
    const ItemPlace read = (*followed_)[item];
    // Each end is followed for its own side, because an edit right at a boundary can concern the
    // start and the end differently.
    showPlace({trail_.follow(read.start, richtext::EditTrail::Side::Start),
               trail_.follow(read.end, richtext::EditTrail::Side::End)},
              true);
}

// The paragraph is held by a cursor, not a number: Qt moves cursors along with edits, so the mark
// stays with its paragraph. An invalid block removes the mark.
void TRichViewEdit::markParagraph(const QTextBlock& block) {
    markedParagraph_ = block.isValid() ? QTextCursor(block) : QTextCursor();
    viewport()->update();
}

void TRichViewEdit::clearParagraphMark() {
    markedParagraph_ = QTextCursor();
    viewport()->update();
}

QTextBlock TRichViewEdit::markedParagraph() const {
    return markedParagraph_.isNull() ? QTextBlock() : markedParagraph_.block();
}

// The text is painted first and the bar on top of it, on the viewport, where QTextEdit draws.
void TRichViewEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    const QTextBlock block = markedParagraph();
    if (!block.isValid())
        return;
    const QRectF lines = document()->documentLayout()->blockBoundingRect(block);
    // The block's rectangle is in document coordinates: a block at 300 with the view scrolled by
    // 120 is drawn at 180.
    const int top = qRound(lines.top()) - verticalScrollBar()->value();
    const int left = -horizontalScrollBar()->value();
    QPainter painter(viewport());
    painter.fillRect(QRect(left, top, kParagraphMarkWidth, qRound(lines.height())), kParagraphMark);
}

// Searches from the caret or selection and selects the match. As a forward search starts behind
// the selection and a backward one before it, calling again steps to the next match. It does not
// wrap round, and a miss leaves the caret alone.
bool TRichViewEdit::findText(const QString& text, bool matchCase, bool down, bool wholeWord) {
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (!down)
        flags |= QTextDocument::FindBackward;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = document()->find(text, textCursor(), flags);
    if (found.isNull())
        return false;
    setTextCursor(found);
    ensureCursorVisible();
    return true;
}

void TRichViewEdit::selectCurrentWord() {
    QTextCursor c = textCursor();
    c.select(QTextCursor::WordUnderCursor);
    setTextCursor(c);
}

void TRichViewEdit::deleteSelection() {
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

// Sets the caret to the nearest position to a viewport point, dropping any selection. Picture
// drags use it to show and fix where the picture will go.
void TRichViewEdit::moveCaretToPoint(QPoint viewportPos) {
    const QPoint docPoint =
        viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int p = document()->documentLayout()->hitTest(docPoint, Qt::FuzzyHit);
    if (p < 0)
        return;
    QTextCursor c(document());
    c.setPosition(p);
    setTextCursor(c);
    viewport()->update();
}

// Makes typed text take currentStyle_, where QTextEdit would go by the format around the caret.
// Typing does not pass through insertWithin; it merely empties the cached measure.
void TRichViewEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Alt with a letter is a menu's or a button's key, never text: a key
    // that names no menu in the interface's language (Alt+F under Russian
    // menus) types nothing. Ctrl+Alt is left alone: some keyboards type
    // characters with it.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !text.isEmpty() &&
        text.front().isPrint()) {
        event->ignore();
        return;
    }
    const bool typing = !text.isEmpty() && text.front().isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing) {
        QTextCursor c = textCursor();
        if (c.hasSelection()) {
            // Typed text over a selection takes the caret's style, not the
            // format of whatever stood before the selection.
            c.beginEditBlock();
            c.removeSelectedText();
            c.insertText(text, formatOfStyle(currentStyle_));
            c.endEditBlock();
            setTextCursor(c);
            ensureCursorVisible();
            event->accept();
            return;
        }
        // QTextEdit inserts the character itself below and uses this format for it.
        setCurrentCharFormat(formatOfStyle(currentStyle_));
    }
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!lineEnd) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A line end is typed, not a caret move: the text after it goes on in
    // the colour just chosen. The line break takes that style itself; a new
    // paragraph holds no text yet to take it from.
    const int typed = currentStyle_;
    // Shift with the key types a line break, a character within the paragraph that carries a
    // format of its own.
    if (event->modifiers() & Qt::ShiftModifier)
        setCurrentCharFormat(formatOfStyle(typed));
    QTextEdit::keyPressEvent(event);
    // Handling the key moved the caret, so followCaret has already replaced currentStyle_; the
    // saved style has to be put back after it.
    setCurrentStyle(typed);
}

// A right press only drops the selection and is not passed on, so the caret stays put. A left
// press on a marker opens its list without moving the caret.
void TRichViewEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (const auto marker = markerAt(event->position().toPoint())) {
            openMarkerList(*marker);
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void TRichViewEdit::contextMenuEvent(QContextMenuEvent* event) {
    // A right click only clears the selection.
    event->accept();
}

bool TRichViewEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString hint = toolTip();
        // Tool tip events reach the viewport with viewport coordinates, which is what markerAt
        // takes. Away from markers the widget's general hint is shown.
        if (const auto marker = markerAt(help->pos())) {
            const auto m = markerOf(formatAt(*document(), *marker));
            hint = markerHint(m->kind);
        }
        QToolTip::showText(help->globalPos(), hint, viewport());
        // Reports the event as handled, so that QTextEdit does not show a tool tip of its own as
        // well.
        return true;
    }
    return QTextEdit::viewportEvent(event);
}

} // namespace lum::editor
