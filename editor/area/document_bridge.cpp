/*
 * Carries paragraphs between the document model and a QTextDocument, both ways. textFormat and
 * blockFormat turn model styles into Qt formats and store each style's number as a property;
 * insertParagraphs writes items with such formats, and readRange finds the numbers again to
 * rebuild the items. Objects stand in the text as one replacement character and breaks as one line
 * separator, so each takes exactly one position.
 */
#include "editor/area/document_bridge.h"

#include "editor/area/text_objects.h"
#include "editor/bmp/qt/bitmap_qt.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace lum::editor {

namespace {

// Texts in the model never break lines themselves; a stray line end in a
// file must not turn into a paragraph of the view.
QString flowText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Characters are swapped one for one, so the length stays the same and "\r\n" becomes two
    // spaces.
    for (QChar& ch : s) {
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator ||
            ch == QChar::LineSeparator)
            ch = u' ';
    }
    return s;
}

const QString kObject(QChar::ObjectReplacementCharacter);
const QString kLineBreak(QChar::LineSeparator);

// Visitor that inserts one model item at the cursor, which moves on past it. It is const for
// std::visit, so the running item number is kept outside and reached through the pointer.
struct ItemWriter {
    QTextCursor& cursor;
    const std::vector<QTextCharFormat>& formats;
    TextItemBounds bounds;
    int* lastTextItem; // the number the last kept text item got

    // A style number outside the table falls back to entry 0: with 3 formats, both 5 and -1 give
    // the first. The table must therefore hold at least one format.
    const QTextCharFormat& text(int style) const {
        return formats[style >= 0 && static_cast<std::size_t>(style) < formats.size()
                           ? static_cast<std::size_t>(style)
                           : 0];
    }
    // Empty text leaves no trace in the view and uses up no number.
    void operator()(const document::TextItem& t) const {
        if (t.text.empty())
            return;
        if (bounds == TextItemBounds::Join) {
            cursor.insertText(flowText(t.text), text(t.style));
            return;
        }
        // The number makes the formats of neighbouring items differ even when their style is the
        // same, so readRange can tell where one ends and the next begins. With Join they run
        // together.
        QTextCharFormat f = text(t.style);
        f.setProperty(kTextItemProperty, ++*lastTextItem);
        cursor.insertText(flowText(t.text), f);
    }
    void operator()(const document::MarkerItem& m) const {
        cursor.insertText(kObject, markerFormat(m));
    }
    void operator()(const document::PictureItem& p) const {
        cursor.insertText(kObject, pictureFormat(p));
    }
    void operator()(const document::ControlItem& c) const {
        cursor.insertText(kObject, controlFormat(c));
    }
    void operator()(const document::BreakItem&) const { cursor.insertText(kLineBreak, text(0)); }
    void operator()(const document::FieldItem& f) const {
        cursor.insertText(kObject, fieldFormat(f, text(f.style)));
    }
};

} // namespace

// A size of 0 or less becomes 14 points and a missing text colour becomes black. A missing
// background is left unset, so what lies behind the text shows through.
QTextCharFormat textFormat(const document::TextStyle& style, int number) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromStdString(style.font)});
    f.setFontPointSize(style.size > 0 ? style.size : 14);
    f.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style.italic);
    f.setFontUnderline(style.underline);
    f.setFontStrikeOut(style.strikeout);
    f.setForeground(image::toQColor(style.color == image::kNoColour ? image::kBlack : style.color));
    if (style.background != image::kNoColour)
        f.setBackground(image::toQColor(style.background));
    f.setProperty(kTextStyleProperty, number);
    return f;
}

// An unknown number is replaced by 0 before it is stored, so the property read back later is 0
// too. An empty table gives a format with that number and no alignment.
QTextBlockFormat blockFormat(const std::vector<document::ParagraphStyle>& table, int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= table.size())
        number = 0;
    QTextBlockFormat f;
    f.setProperty(kParagraphStyleProperty, number);
    if (table.empty())
        return f;
    switch (table[static_cast<std::size_t>(number)].align) {
    case document::Align::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    case document::Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case document::Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case document::Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    return f;
}

void insertParagraphs(QTextCursor& cursor, const std::vector<document::Paragraph>& paragraphs,
                      const std::vector<QTextCharFormat>& textFormats,
                      const std::vector<document::ParagraphStyle>& paragraphStyles,
                      TextItemBounds bounds) {
    // The first item kept gets 1, which leaves 0 free to mean "no loaded item".
    int lastTextItem = 0;
    const ItemWriter write{cursor, textFormats, bounds, &lastTextItem};
    bool first = true;
    for (const document::Paragraph& p : paragraphs) {
        // The first paragraph continues in the block where the cursor stands, so its own style is
        // not applied here; only the later ones open a block.
        if (!first)
            cursor.insertBlock(blockFormat(paragraphStyles, p.style), write.text(0));
        first = false;
        for (const document::Item& item : p.items)
            std::visit(write, item);
    }
}

namespace {

// Collects the items of a range. Each item added to a paragraph adds one entry to out.places, so
// the last place belongs to the last item as long as the current paragraph is not empty.
struct RangeReader {
    RangeItems out;
    int lastTextItem = 0; // the loaded text item the last text belongs to, 0: none

    // `item`: the loaded text item the run belongs to, 0 for typed text.
    void addText(QStringView text, int style, int item, int start) {
        auto& items = out.paragraphs.back().items;
        const int end = start + static_cast<int>(text.size());
        // The run must start where the last item ended. An object that addObject did not recognise
        // leaves a gap, and the text after it then starts a new item.
        if (!items.empty() && out.places.back().end == start) {
            auto* last = std::get_if<document::TextItem>(&items.back());
            // Typed text joins the loaded item beside it if the style is the same. Item 3 "ab",
            // typed "x" and item 3 "cd" become one "abxcd", while item 4 after them starts anew.
            // Typed text that comes first takes the number of the loaded item that joins it.
            if (last && last->style == style &&
                (item == 0 || lastTextItem == 0 || item == lastTextItem)) {
                last->text += text.toString().toStdString();
                out.places.back().end = end;
                if (item != 0)
                    lastTextItem = item;
                return;
            }
        }
        items.emplace_back(document::TextItem{text.toString().toStdString(), style});
        out.places.push_back({start, end});
        lastTextItem = item;
    }

    void addItem(document::Item item, int position) {
        out.paragraphs.back().items.push_back(std::move(item));
        out.places.push_back({position, position + 1});
    }

    // The readers are tried in turn and the first that knows the format wins; an object none of
    // them knows adds neither item nor place.
    void addObject(const QTextFormat& f, int position) {
        if (auto m = markerOf(f))
            addItem(std::move(*m), position);
        else if (auto p = pictureOf(f))
            addItem(std::move(*p), position);
        else if (auto c = controlOf(f))
            addItem(std::move(*c), position);
        else if (auto field = fieldOf(f))
            addItem(std::move(*field), position);
    }

    // Cuts the fragment to the range: one at 10 of length 5, read from 12 to 20, gives positions
    // 12 to 15, which is 3 characters from offset 2.
    void addFragment(const QTextFragment& fragment, int from, int to) {
        const int fStart = fragment.position();
        const int start = std::max(from, fStart);
        const int end = std::min(to, fStart + fragment.length());
        if (start >= end)
            return;
        // Kept in a variable because the view below points into it.
        const QString all = fragment.text();
        const QStringView text = QStringView(all).mid(start - fStart, end - start);
        const QTextCharFormat f = fragment.charFormat();
        if (f.objectType() != QTextFormat::NoObject) {
            // One fragment can hold several equal objects side by side, so each replacement
            // character counts as its own.
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] == QChar::ObjectReplacementCharacter)
                    addObject(f, start + static_cast<int>(i));
            return;
        }
        const int style = f.hasProperty(kTextStyleProperty) ? f.intProperty(kTextStyleProperty) : 0;
        const int item = f.hasProperty(kTextItemProperty) ? f.intProperty(kTextItemProperty) : 0;
        qsizetype runStart = 0;
        // Runs one step past the end so that the last run is added too. "ab", a separator and "cd"
        // at position 10 give text 10 to 12, a break at 12 and text 13 to 15. Two separators in a
        // row give two breaks with no empty text between.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != QChar::LineSeparator)
                continue;
            if (i > runStart)
                addText(text.mid(runStart, i - runStart), style, item,
                        start + static_cast<int>(runStart));
            if (i < text.size())
                addItem(document::BreakItem{}, start + static_cast<int>(i));
            runStart = i + 1;
        }
    }
};

} // namespace

// Each block touched gives a paragraph, even an empty one. With "ab" at 0 and "cd" at 3, reading 0
// to 3 gives "ab" and an empty paragraph, because the range takes in the paragraph end. A reversed
// range gives nothing.
RangeItems readRange(const QTextDocument& doc, int from, int to) {
    RangeReader reader;
    if (to < from)
        return {};
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        reader.out.paragraphs.push_back(
            {bf.hasProperty(kParagraphStyleProperty) ? bf.intProperty(kParagraphStyleProperty) : 0,
             {}});
        for (auto it = block.begin(); !it.atEnd(); ++it)
            reader.addFragment(it.fragment(), from, to);
    }
    // The result is a member of reader, so a plain return would copy it.
    return std::move(reader.out);
}

} // namespace lum::editor
