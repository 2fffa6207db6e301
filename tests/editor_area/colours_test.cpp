/*
 * Applies pairs of text colour and background in the editing area and checks both the text and the
 * style table. Without a selection the pair sets the style of the next typed text; with one it
 * restyles the selected items. Items hold numbers into the area's table, which gains a style when
 * no existing one fits. The tests therefore read the exported document for the numbers and the
 * area for the looks.
 */
#include "editor/area/rich_view_edit.h"
#include "tests/editor_area/area_test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using namespace document;
using image::kBlack;
using image::kNoColour;
using image::kRed;

// The document must be a fresh export of the same area, since its numbers are looked up in that
// area's table. The item must be text, or std::get throws. The result refers into the table, so
// use it before the table changes.
const TextStyle& styleOfItem(const TRichViewEdit& area, const Document& doc, std::size_t item) {
    return area.textStyles().at(
        static_cast<std::size_t>(std::get<TextItem>(doc.paragraphs.at(0).items.at(item)).style));
}

// textCursor() returns a copy, so the selection takes effect only when it is set back. The caret
// ends at the second position.
void select(TRichViewEdit& area, int from, int to) {
    QTextCursor c = area.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    area.setTextCursor(c);
}

TEST(Colours, WithoutSelectionTheNextTypedTextTakesThePair) {
    TRichViewEdit area;
    QSignalSpy changed(&area, &TRichViewEdit::currentTextStyleChanged);
    test::type(area, "a");
    area.applyColourPair(kBlack, kRed);
    EXPECT_FALSE(changed.isEmpty());
    // The last signal must carry the number that the area now reports as current.
    EXPECT_EQ(changed.last().at(0).toInt(), area.currentTextStyle());
    test::type(area, "b");
    const Document doc = area.toDocument();
    ASSERT_EQ(doc.paragraphs[0].items.size(), 2u);
    EXPECT_EQ(styleOfItem(area, doc, 0).color, kRed);
    EXPECT_EQ(styleOfItem(area, doc, 1).color, kBlack);
    EXPECT_EQ(styleOfItem(area, doc, 1).background, kRed);
}

TEST(Colours, ASelectionChangesInOneUndoStep) {
    TRichViewEdit area;
    test::type(area, "abc");
    select(area, 1, 3);
    // Typing has already marked the document as modified; clearing that shows that the colour
    // change marks it by itself.
    area.document()->setModified(false);
    area.applyColourPair(kBlack, kRed);
    EXPECT_TRUE(area.document()->isModified());
    Document doc = area.toDocument();
    ASSERT_EQ(doc.paragraphs[0].items.size(), 2u);
    EXPECT_EQ(styleOfItem(area, doc, 1).background, kRed);
    EXPECT_EQ(area.textCursor().selectionStart(), 1);
    EXPECT_EQ(area.textCursor().selectionEnd(), 3);
    area.undo();
    doc = area.toDocument();
    // One undo takes back the colours and leaves the typing, so the two items become one again.
    EXPECT_EQ(doc.paragraphs[0].items.size(), 1u);
    area.redo();
    EXPECT_EQ(area.toDocument().paragraphs[0].items.size(), 2u);
}

TEST(Colours, AFieldInASelectionTakesThePairAsItsTextDoes) {
    TRichViewEdit area;
    test::type(area, "a");
    area.insertField("usd");
    test::type(area, "b");
    // The field takes a single position, so 0 to 3 covers "a", the field and "b".
    select(area, 0, 3);
    area.applyColourPair(kBlack, kRed);
    const Document doc = area.toDocument();
    ASSERT_EQ(doc.paragraphs[0].items.size(), 3u);
    const auto& field = std::get<FieldItem>(doc.paragraphs[0].items[1]);
    EXPECT_EQ(field.name, "usd");
    EXPECT_EQ(field.style, std::get<TextItem>(doc.paragraphs[0].items[0]).style);
    EXPECT_EQ(area.textStyles().at(static_cast<std::size_t>(field.style)).background, kRed);
    area.undo();
    EXPECT_EQ(std::get<FieldItem>(area.toDocument().paragraphs[0].items[1]).style, 0);
}

TEST(Colours, RedOverBlackOnRedKeepsTheRedOnRedStepInTheTable) {
    TRichViewEdit area;
    area.applyColourPair(kBlack, kRed);
    test::type(area, "ab");
    const std::size_t before = area.textStyles().size();
    select(area, 0, 2);
    // The text colour changes first, which turns black on red into red on red and adds that style.
    // Removing the background then gives the normal look, which is already style 0. The table thus
    // grows by one style that this text does not end up using.
    area.applyColourPair(kRed, kNoColour);
    ASSERT_EQ(area.textStyles().size(), before + 1);
    EXPECT_EQ(area.textStyles().back().color, kRed);
    EXPECT_EQ(area.textStyles().back().background, kRed);
    const Document doc = area.toDocument();
    EXPECT_EQ(std::get<TextItem>(doc.paragraphs[0].items[0]).style, 0);
}

TEST(Colours, TheSamePairTwiceAddsNoStyle) {
    TRichViewEdit area;
    test::type(area, "ab");
    select(area, 0, 2);
    area.applyColourPair(kBlack, kRed);
    const std::size_t size = area.textStyles().size();
    // The style made by the first call fits again, so the table must not grow.
    area.applyColourPair(kBlack, kRed);
    EXPECT_EQ(area.textStyles().size(), size);
}

TEST(Colours, TwoFontsKeepTheirFonts) {
    Document d;
    TextStyle arial = Document::normalTextStyle();
    arial.font = "Arial";
    arial.size = 10;
    arial.standard = false;
    // This becomes style 1, as a new document starts with just the normal style.
    d.textStyles.push_back(arial);
    d.append(TextItem{"ab", 0});
    d.append(MarkerItem::standard(effectprogram::MarkerKind::Pause, 1));
    d.append(TextItem{"cd", 1});
    TRichViewEdit area;
    area.loadDocument(d);
    // Two letters, one position for the marker and two more letters make 5, so everything is
    // selected.
    select(area, 0, 5);
    area.applyColourPair(kBlack, kRed);
    const Document doc = area.toDocument();
    const auto& items = doc.paragraphs[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(styleOfItem(area, doc, 0).font, "Times New Roman");
    EXPECT_EQ(styleOfItem(area, doc, 2).font, "Arial");
    EXPECT_EQ(styleOfItem(area, doc, 2).size, 10);
    EXPECT_EQ(styleOfItem(area, doc, 0).background, kRed);
    // Each font needs its own style with the new background; a single shared style would have
    // changed one of the fonts.
    EXPECT_EQ(styleOfItem(area, doc, 2).background, kRed);
    EXPECT_EQ(std::get<MarkerItem>(items[1]).selected, 1);
}

} // namespace
} // namespace lum::editor
