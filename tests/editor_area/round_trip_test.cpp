/*
 * Loads documents into an editing area and checks that what is read back equals them, then covers
 * how typing, clearing and inserting pictures change that state. A few functions build documents
 * with the less usual contents, such as a marker with its own entries or an empty paragraph, and
 * each goes through the same load and comparison. Loading and clearing both have to leave the
 * document unmodified and with nothing to undo, while typing and inserting mark it modified.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/document/document_items.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using namespace document;
using effectprogram::MarkerKind;

Document twoStyles() {
    Document d;
    // A new document has style 0 alone, so the pair gets number 1, which the Typing test expects
    // at the caret.
    const int inverse = d.textStyleFor(image::kBlack, image::kRed);
    d.append(TextItem{"Да ", 0});
    d.append(TextItem{"нет", inverse});
    return d;
}

Document allMarkerKinds() {
    Document d;
    int selected = 0;
    for (MarkerKind k : effectprogram::kAllMarkerKinds) {
        d.append(MarkerItem::standard(k, selected++));
        d.append(TextItem{"t", 0});
    }
    // Differs from any standard marker: no entry chosen, its own two entries and its own width.
    // Rebuilding markers from their kind alone would lose all this.
    MarkerItem own{MarkerKind::Info, -1, {"И.one", "И.two"}, 99};
    d.append(own);
    return d;
}

Document pictures() {
    Document d;
    PictureItem shown = PictureItem::fromBitmap(test::testBitmap(30, 8));
    // Shown at twice the bitmap's size, while the second picture keeps what fromBitmap sets, so
    // both a given and an unset size have to come back.
    shown.displayWidth = 60;
    shown.displayHeight = 16;
    d.append(shown);
    d.append(TextItem{"x", 0});
    d.append(PictureItem::fromBitmap(test::testBitmap(5, 8)));
    return d;
}

Document paragraphs() {
    Document d;
    d.newParagraph(1);
    d.append(TextItem{"По центру", 0});
    // The paragraph begun here stays empty, as the next call starts another at once. It has no
    // item, yet it must survive the round trip.
    d.newParagraph(0);
    d.newParagraph(0);
    d.append(MarkerItem::standard(MarkerKind::Effect, 2));
    d.append(BreakItem{});
    d.append(TextItem{"после разрыва", 0});
    d.append(ControlItem{"TButton"});
    d.background = image::rgb(1, 2, 3);
    return d;
}

// The parameter is a function, so each document is built inside its test.
class RoundTrip : public testing::TestWithParam<lum::test::Named<Document (*)()>> {};

TEST_P(RoundTrip, LoadThenSnapshotGivesTheDocumentBackUnmodified) {
    const Document doc = GetParam().value();
    TRichViewEdit area;
    area.loadDocument(doc);
    EXPECT_EQ(area.toDocument(), doc);
    EXPECT_FALSE(area.document()->isModified());
    EXPECT_FALSE(area.document()->isUndoAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RoundTrip,
    testing::Values(lum::test::Named<Document (*)()>{"TextRunsOfTwoStyles", twoStyles},
                    lum::test::Named<Document (*)()>{"MarkersOfSixKinds", allMarkerKinds},
                    lum::test::Named<Document (*)()>{"PicturesWithDisplaySizes", pictures},
                    lum::test::Named<Document (*)()>{"CentredParagraphBreakAndControl",
                                                     paragraphs}),
    lum::test::caseName);

TEST(RoundTrip, PlacesMapEveryItemToItsPositions) {
    TRichViewEdit area;
    area.loadDocument(paragraphs());
    const DocumentSnapshot s = area.snapshot();
    const DocumentItems items(s.document);
    ASSERT_EQ(s.places.size(), items.itemCount());
    // "По центру" is 9 long. The breaks after it and after the empty paragraph stand at 9 and 10,
    // so the marker starts at 11 although no item lies between. The line break takes 12 to 13, the
    // 13 characters of text 13 to 26, and the control one position.
    const std::vector<ItemPlace> expected = {{0, 9}, {11, 12}, {12, 13}, {13, 26}, {26, 27}};
    EXPECT_EQ(s.places, expected);
}

TEST(RoundTrip, UnknownStyleNumbersShowAsStyleZero) {
    Document d;
    // The document has no style 5 in its table.
    d.append(TextItem{"a", 5});
    TRichViewEdit area;
    area.loadDocument(d);
    EXPECT_EQ(std::get<TextItem>(area.toDocument().paragraphs[0].items[0]).style, 0);
}

TEST(NewDocument, HasTheInitialTablesAndNothingToUndo) {
    TRichViewEdit area;
    test::type(area, "abc");
    EXPECT_TRUE(area.document()->isModified());
    area.clearDocument();
    const Document doc = area.toDocument();
    EXPECT_EQ(doc, Document{});
    ASSERT_EQ(area.textStyles().size(), 1u);
    EXPECT_EQ(area.textStyles()[0].name, "Normal text");
    EXPECT_EQ(area.textStyles()[0].color, image::kRed);
    EXPECT_EQ(area.textStyles()[0].background, image::kNoColour);
    EXPECT_EQ(area.currentTextStyle(), 0);
    EXPECT_FALSE(area.document()->isModified());
    EXPECT_FALSE(area.document()->isUndoAvailable());
}

TEST(Typing, TakesTheCaretsStyleAndMarksModified) {
    TRichViewEdit area;
    area.loadDocument(twoStyles());
    QTextCursor c = area.textCursor();
    c.movePosition(QTextCursor::End);
    area.setTextCursor(c);
    EXPECT_EQ(area.currentTextStyle(), 1);
    test::type(area, "!");
    const Document doc = area.toDocument();
    // The "!" has the style of the run before it, so it joins item 1 instead of making a third
    // item.
    EXPECT_EQ(std::get<TextItem>(doc.paragraphs[0].items[1]), (TextItem{"нет!", 1}));
    EXPECT_TRUE(area.document()->isModified());
}

TEST(Pictures, TheOneAtTheCaretIsGivenBack) {
    TRichViewEdit area;
    const image::Bitmap bitmap = test::testBitmap(12, 8);
    area.insertPicture(bitmap, 24, 16);
    EXPECT_TRUE(area.document()->isModified());
    EXPECT_EQ(test::shownText(area), QStringLiteral("[picture 24x16]"));
    EXPECT_EQ(area.pictureAtCaret(), bitmap); // caret after it
    QTextCursor c = area.textCursor();
    c.setPosition(0);
    area.setTextCursor(c);
    EXPECT_EQ(area.pictureAtCaret(), bitmap); // caret before it
    test::type(area, "a");
    c.setPosition(0);
    area.setTextCursor(c);
    // The picture now stands at 1, behind the "a", so a caret at 0 no longer touches it.
    EXPECT_EQ(area.pictureAtCaret(), std::nullopt);
}

// Formats that differ but hash alike are compared with one another at every
// insertion: pictures of one file share one format, or a paragraph of the
// same picture many times over would open in time growing with the square
// of their number.
TEST(Pictures, OfOneFileShareOneFormatHoweverMany) {
    const PictureItem picture = PictureItem::fromBitmap(test::testBitmap(12, 8));
    auto formatsFor = [&](int count) {
        Document doc;
        doc.newParagraph();
        for (int i = 0; i < count; ++i)
            doc.append(picture);
        TRichViewEdit area;
        area.loadDocument(doc);
        EXPECT_EQ(area.toDocument(), doc);
        area.moveCursor(QTextCursor::End);
        // Inserts the same bitmap by hand after the loaded ones, so both ways in are counted.
        area.insertPicture(*picture.bitmap, 0, 0);
        return area.document()->allFormats().size();
    };
    // With a format for each picture the first number would be larger by 399.
    EXPECT_EQ(formatsFor(400), formatsFor(1));
}

} // namespace
} // namespace lum::editor
