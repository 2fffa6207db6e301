#pragma once

#include "editor/document/document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

class QTextCursor;
class QTextDocument;

// Between the source document model and a QTextDocument: style formats,
// putting paragraphs in, and reading a range back as items.
namespace lum::editor {

// Where an item lies in the QTextDocument: positions [start, end).
struct ItemPlace {
    int start;
    int end;

    bool operator==(const ItemPlace&) const = default;
};

// The character format of text in text style `number`.
QTextCharFormat textFormat(const document::TextStyle& style, int number);
// The block format of paragraph style `number` (a number the table does not
// hold reads as style 0).
QTextBlockFormat blockFormat(const std::vector<document::ParagraphStyle>& table, int number);

// Whether text items put in stay the items they were: a loaded file keeps
// its item boundaries, so that the check walks the items `lumtool compile`
// walks; pasted text joins its neighbours of the same style.
enum class TextItemBounds { Join, Keep };

// Inserts the paragraphs at the cursor: the first joins the cursor's block,
// every further one starts a block of its own. Text item style numbers index
// `textFormats` (numbers outside it read as style 0).
void insertParagraphs(QTextCursor& cursor, const std::vector<document::Paragraph>& paragraphs,
                      const std::vector<QTextCharFormat>& textFormats,
                      const std::vector<document::ParagraphStyle>& paragraphStyles,
                      TextItemBounds bounds = TextItemBounds::Join);

struct RangeItems {
    std::vector<document::Paragraph> paragraphs;
    std::vector<ItemPlace> places; // one for each item, in order
};

// The items of positions [from, to): text runs split at style changes, line
// breaks, objects and the kept bounds of loaded text items (text typed or
// pasted joins the item beside it); one paragraph for each block the range
// touches.
RangeItems readRange(const QTextDocument& doc, int from, int to);

} // namespace lum::editor
