// The editing area's clipboard and drag and drop: our own fragment form
// first, then HTML, plain text and pictures.
#include "editor/area/rich_view_edit.h"
#include "editor/area/text_objects.h"
#include "editor/bmp/bmp_codec.h"
#include "editor/bmp/qt/bitmap_qt.h"
#include "editor/document/abc_file.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/richtext/entered_text.h"
#include "editor/richtext/fragment.h"
#include "editor/richtext/style_table.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <cmath>

namespace lum::editor {

namespace {

// The type constant is read through data() and size(), so it needs no terminating zero.
const QString kPictureMime =
    QString::fromLatin1(imageeditor::kPictureMimeType.data(), imageeditor::kPictureMimeType.size());

// Flattens a fragment for programs that take only text. A paragraph end and a line break both
// become '\n' and cannot be told apart afterwards; markers, pictures and the other objects add
// nothing. A paragraph "ab", break, "c" followed by a paragraph "d" gives "ab\nc\nd".
QString plainTextOf(const document::Document& doc) {
    QString out;
    bool first = true;
    for (const document::Paragraph& p : doc.paragraphs) {
        // The separator goes before each paragraph but the first, so the text has no trailing line
        // end and an empty paragraph still counts as a line.
        if (!first)
            out += u'\n';
        first = false;
        for (const document::Item& item : p.items) {
            if (const auto* t = std::get_if<document::TextItem>(&item))
                out += QString::fromStdString(t->text);
            else if (std::holds_alternative<document::BreakItem>(item))
                out += u'\n';
        }
    }
    return out;
}

// The text style a run of pasted HTML looks like; what HTML leaves open
// comes from `base`.
document::TextStyle lookOf(const QTextCharFormat& f, const document::TextStyle& base) {
    document::TextStyle s = base;
    s.name = "Pasted text";
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        s.font = families.front().toStdString();
    // A point size wins. A size given only in pixels is converted at 96 pixels to 72 points an
    // inch, so 16 pixels become 12 points; with neither, the size of `base` stays.
    if (f.fontPointSize() > 0)
        s.size = static_cast<int>(std::lround(f.fontPointSize()));
    else if (f.hasProperty(QTextFormat::FontPixelSize) &&
             f.intProperty(QTextFormat::FontPixelSize) > 0)
        s.size = static_cast<int>(std::lround(f.intProperty(QTextFormat::FontPixelSize) * 0.75));
    if (f.foreground().style() != Qt::NoBrush)
        s.color = image::colourOf(f.foreground().color());
    // Unlike the text colour, a missing background is not taken from `base`: the run gets no
    // background at all.
    s.background = f.background().style() != Qt::NoBrush ? image::colourOf(f.background().color())
                                                         : image::kNoColour;
    s.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold;
    if (f.hasProperty(QTextFormat::FontItalic))
        s.italic = f.fontItalic();
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        s.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        s.strikeout = f.fontStrikeOut();
    return s;
}

// A paragraph style of `table` for an alignment, or style 0.
int paragraphStyleFor(const std::vector<document::ParagraphStyle>& table, Qt::Alignment align) {
    // An alignment with none of the flags tested below counts as left.
    document::Align want = document::Align::Left;
    if (align & Qt::AlignHCenter)
        want = document::Align::Center;
    else if (align & Qt::AlignRight)
        want = document::Align::Right;
    else if (align & Qt::AlignJustify)
        want = document::Align::Justify;
    // The first style with the alignment wins, so two centred styles at 1 and 3 give 1. Only the
    // alignment is compared.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].align == want)
            return static_cast<int>(i);
    return 0;
}

} // namespace

// Offers the selection in several forms at once, so that the receiver can pick the richest it
// knows: our fragment, plain text, the image of a lone picture, and HTML. Without a selection the
// result is an empty object, not null. The caller takes ownership.
QMimeData* TRichViewEdit::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return mime;
    // snapshotRange copies the style tables whole; they are cut down here, before the fragment is
    // written out.
    const document::Document fragment =
        richtext::withUsedStylesOnly(snapshotRange(c.selectionStart(), c.selectionEnd()).document);
    mime->setData(kFragmentMimeType,
                  QByteArray::fromStdString(document::serializeDocument(fragment)));
    mime->setText(plainTextOf(fragment));
    // The image form is added only when the selection is exactly one item and that item is a
    // picture. A lone marker passes this test but fails the object type test below.
    if (fragment.paragraphs.size() == 1 && fragment.paragraphs.front().items.size() == 1 &&
        isObjectAt(c.selectionStart())) {
        const QTextCharFormat f = charFormatAt(c.selectionStart());
        if (f.objectType() == kPictureObject)
            mime->setImageData(f.property(kPictureImageProperty).value<QImage>());
    }
    // Other programs get the text with its look, without our objects.
    QTextDocument copy;
    QTextCursor cc(&copy);
    cc.insertFragment(QTextDocumentFragment(c));
    // Runs from the end to the start, because deleting a character shifts those behind it and
    // leaves the positions still to be visited unchanged. It works on the scratch copy, so the
    // document itself is not edited.
    for (int p = copy.characterCount() - 1; p >= 0; --p) {
        if (copy.characterAt(p) != QChar::ObjectReplacementCharacter)
            continue;
        cc.setPosition(p);
        cc.deleteChar();
    }
    mime->setHtml(copy.toHtml());
    return mime;
}

// Says yes to each form insertFromMimeData has a branch for. That is no promise that something
// goes in: an empty text is accepted here and skipped there.
bool TRichViewEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kFragmentMimeType) || source->hasHtml() || source->hasText() ||
           source->hasImage() || source->hasFormat(kPictureMime);
}

// Tries the forms from richest to poorest and stops at the first that is taken. insertFragment
// fails only on data it cannot parse, insertHtml only when the page holds no usable text, so HTML
// that wraps just an image falls through to the text and image branches. A paste refused for its
// size counts as taken and is not tried again in a poorer form.
void TRichViewEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasFormat(kFragmentMimeType) && insertFragment(source->data(kFragmentMimeType)))
        return;
    if (source->hasHtml() && insertHtml(source->html()))
        return;
    if (source->hasText() && !source->text().isEmpty()) {
        insertPlainText(source->text());
        return;
    }
    if (source->hasImage()) {
        insertImage(source->imageData().value<QImage>());
        return;
    }
    if (source->hasFormat(kPictureMime)) {
        const QByteArray bmp = source->data(kPictureMime);
        try {
            insertPicture(
                image::decodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bmp.constData()),
                                           static_cast<std::size_t>(bmp.size()))),
                0, 0);
        } catch (const image::ImageError&) {
            // A picture that cannot be read is not pasted.
        }
    }
}

// Shared end of the fragment and HTML paths: replaces the selection with the fragment's
// paragraphs, with their style numbers translated to this document's tables.
void TRichViewEdit::insertItems(const document::Document& fragment) {
    // Nothing to paste changes nothing: the selection stays.
    const auto& paragraphs = fragment.paragraphs;
    if (paragraphs.empty() || (paragraphs.size() == 1 && paragraphs.front().items.empty()))
        return;
    // Measured before its styles join the table: a refused paste leaves the
    // table as it was.
    insertWithin(fragment, [&] {
        // The fragment's numbers index its own tables, so a copy is renumbered. The formats are
        // rebuilt straight after the merge because insertParagraphs looks the new numbers up in
        // textFormats_.
        document::Document piece = fragment;
        richtext::renumberStyles(piece, richtext::mergeStyles(textStyles_, fragment.textStyles));
        rebuildTextFormats();
        for (document::Paragraph& p : piece.paragraphs) {
            // Paragraph styles are not merged: each paragraph takes the first style here with the
            // same alignment. The range check matters because blockFormat reads an unknown number
            // as style 0 of the fragment, whose alignment would then be used instead of our style
            // 0.
            const bool known =
                p.style >= 0 && static_cast<std::size_t>(p.style) < fragment.paragraphStyles.size();
            p.style =
                known
                    ? paragraphStyleFor(paragraphStyles_,
                                        blockFormat(fragment.paragraphStyles, p.style).alignment())
                    : 0;
        }
        QTextCursor c = textCursor();
        // One edit block makes the removal and the insertion a single undo step.
        c.beginEditBlock();
        c.removeSelectedText();
        insertParagraphs(c, piece.paragraphs, textFormats_, paragraphStyles_);
        c.endEditBlock();
        setTextCursor(c);
        ensureCursorVisible();
    });
}

bool TRichViewEdit::insertFragment(const QByteArray& json) {
    document::Document fragment;
    try {
        fragment =
            document::parseDocument(std::string_view(json.constData(), json.size()), "clipboard");
    } catch (const document::DocumentError&) {
        return false; // damaged: the next form on the clipboard is taken
    }
    // HTML and plain text are filtered character by character on their own paths; a fragment gets
    // its pass here, before it is measured and inserted.
    richtext::dropCodeCharacters(fragment);
    insertItems(fragment);
    return true;
}

// Lets Qt parse the page into a scratch document, then turns each block into a paragraph and each
// run into text items. Styles are gathered in a table local to the fragment, where runs that look
// alike share a number; insertItems merges that table into ours. Returns false when no character
// was kept.
bool TRichViewEdit::insertHtml(const QString& html) {
    QTextDocument source;
    source.setHtml(html);
    document::Document fragment;
    // The default styles go, so the table holds just the looks found in the page. The paragraph
    // table is ours, because paragraphStyleFor returns numbers into it.
    fragment.textStyles.clear();
    fragment.paragraphStyles = paragraphStyles_;
    bool anyText = false;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        fragment.newParagraph(paragraphStyleFor(paragraphStyles_, b.blockFormat().alignment()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString text = f.text();
            // front() needs a style table that is not empty; loadDocument sees to that.
            const document::TextStyle look = lookOf(f.charFormat(), textStyles_.front());
            const int style = richtext::findOrAppendStyle(fragment.textStyles, look);
            QString run;
            // Writes out the text gathered so far. It must run before a break is appended to keep
            // the order: "ab", line separator, "c" becomes text, break, text.
            auto flush = [&] {
                if (!run.isEmpty())
                    fragment.append(document::TextItem{run.toStdString(), style});
                run.clear();
            };
            for (QChar ch : text) {
                if (ch == QChar::LineSeparator) {
                    flush();
                    fragment.append(document::BreakItem{});
                } else if (ch != QChar::ObjectReplacementCharacter &&
                           richtext::mayBeEntered(ch.unicode())) {
                    run += ch;
                    anyText = true;
                }
            }
            flush();
        }
    }
    // Breaks alone do not count as text, so the caller goes on to the next form.
    if (!anyText)
        return false;
    insertItems(fragment);
    return true;
}

// Pastes text in the current style, every line as a paragraph.
void TRichViewEdit::insertPlainText(const QString& text) {
    QString clean = text;
    clean.remove(QChar::ObjectReplacementCharacter);
    clean.removeIf([](QChar ch) { return !richtext::mayBeEntered(ch.unicode()); });
    // The pair is replaced before the lone '\r'; the other way round one "\r\n" would become two
    // line ends.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.replace(u'\r', u'\n');
    if (clean.isEmpty())
        return;
    // Each line its own paragraph, as the text goes in.
    document::Document addition;
    // `addition` is only measured; what goes in is `clean`, whose '\n' characters insertText turns
    // into new blocks. "abc\n" therefore counts as two paragraphs, the second empty.
    for (const QString& line : clean.split(u'\n')) {
        addition.newParagraph();
        addition.append(document::TextItem{line.toStdString(), currentStyle_});
    }
    insertWithin(addition, [&] {
        QTextCursor c = textCursor();
        c.beginEditBlock();
        c.removeSelectedText();
        c.insertText(clean, formatOfStyle(currentStyle_));
        c.endEditBlock();
        setTextCursor(c);
        ensureCursorVisible();
    });
}

void TRichViewEdit::insertImage(const QImage& picture) {
    // The sides are widened to 64 bits before they are multiplied: 50000 by 50000 is 2.5 billion
    // and would overflow an int.
    if (picture.isNull() ||
        static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height()) >
            image::kMaxPixels)
        return;
    insertPicture(image::bitmapOf(picture), 0, 0);
}

void TRichViewEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kPictureMime)) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void TRichViewEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kPictureMime)) {
        event->acceptProposedAction();
        // The caret follows the mouse once the event has returned.
        const QPoint at = event->position().toPoint();
        // The point is captured by value because the event is gone when the call runs. With `this`
        // as context, the call is dropped if the widget is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, at] { moveCaretToPoint(at); }, Qt::QueuedConnection);
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void TRichViewEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kPictureMime)) {
        QTextEdit::dropEvent(event);
        return;
    }
    // insertPicture puts the picture at the caret, so the caret has to be moved to the drop point
    // first.
    moveCaretToPoint(event->position().toPoint());
    const QByteArray bmp = event->mimeData()->data(kPictureMime);
    try {
        const imageeditor::DroppedPicture dropped = imageeditor::droppedPicture(
            std::span(reinterpret_cast<const std::uint8_t*>(bmp.constData()),
                      static_cast<std::size_t>(bmp.size())));
        // A display width or height of zero or less leaves the picture's own value in place.
        insertPicture(dropped.picture, dropped.displayWidth, dropped.displayHeight);
        event->acceptProposedAction();
        setFocus();
    } catch (const image::ImageError&) {
        event->ignore();
    }
}

} // namespace lum::editor
