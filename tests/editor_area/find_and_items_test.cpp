/*
 * Drives a rich text area through searching, stepping over the items of a document and small
 * edits, and judges the outcome mostly by caret and selection positions. A position counts
 * characters from 0; a marker or a picture takes one, and so does the break between two
 * paragraphs. The item tests share one document and address its items by index, first in the
 * document as it stands, then through a snapshot that the area follows while text is typed.
 */
#include "editor/area/rich_view_edit.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using namespace document;

struct FindCase {
    int caret;
    const char* text;
    bool matchCase;
    bool down;
    bool wholeWord;
    int foundAt; // -1: not found
};

class Find : public testing::TestWithParam<lum::test::Named<FindCase>> {};

TEST_P(Find, SelectsTheMatchFromTheCaret) {
    const FindCase& c = GetParam().value;
    TRichViewEdit area;
    Document d;
    d.append(TextItem{"Слово слово словоформа СЛОВО", 0}); // 0, 6, 12, 23
    area.loadDocument(d);
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(c.caret);
    area.setTextCursor(cursor);
    // Decoded before use, since text.size() below has to count characters: "слово" is 5 of them
    // but 10 bytes in UTF-8.
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(area.findText(text, c.matchCase, c.down, c.wholeWord), c.foundAt >= 0);
    if (c.foundAt >= 0) {
        EXPECT_EQ(area.textCursor().selectionStart(), c.foundAt);
        // Compared with the document's own text, not with the search text, because a search that
        // ignores case may select "СЛОВО" for "слово".
        EXPECT_EQ(area.textCursor().selectedText(),
                  area.document()->toPlainText().mid(c.foundAt, text.size()));
    } else {
        EXPECT_EQ(area.textCursor().position(), c.caret);
    }
}

// The words start at 0, 6, 12 and 23. Down from 1 has already passed the word at 0 and finds 6. Up
// from 28 with the case matched, 23 is in capitals, so the match is 12, inside the longer word; up
// from 22 with whole words asked for, 12 is passed over as well and 6 is found. The last row has
// matches below the caret but none above, so a search that wrapped round would fail it.
INSTANTIATE_TEST_SUITE_P(
    Options, Find,
    testing::Values(
        lum::test::Named<FindCase>{"DownIgnoringCase", {1, "слово", false, true, false, 6}},
        lum::test::Named<FindCase>{"DownMatchingCase", {7, "СЛОВО", true, true, false, 23}},
        lum::test::Named<FindCase>{"DownPartOfAWord", {7, "слово", true, true, false, 12}},
        lum::test::Named<FindCase>{"DownWholeWordSkipsLongerWord",
                                   {7, "слово", false, true, true, 23}},
        lum::test::Named<FindCase>{"UpFromTheEnd", {28, "слово", true, false, false, 12}},
        lum::test::Named<FindCase>{"UpWholeWord", {22, "слово", true, false, true, 6}},
        lum::test::Named<FindCase>{"NotFoundLeavesTheCaret", {0, "нет", false, true, false, -1}},
        lum::test::Named<FindCase>{"NothingAboveTheStart", {0, "слово", false, false, false, -1}}),
    lum::test::caseName);

// Once loaded, "ab" covers 0 to 2 and the marker 2 to 3, the paragraph break stands at 3, the
// picture covers 4 to 5 and "cde" 5 to 8. Item indexes run on across the paragraphs, so the
// picture is item 2.
Document mixedDocument() {
    Document d;
    d.append(TextItem{"ab", 0});
    d.append(MarkerItem::standard(effectprogram::MarkerKind::Effect, 0));
    d.newParagraph();
    d.append(PictureItem::fromBitmap(test::testBitmap(4, 8)));
    d.append(TextItem{"cde", 0});
    return d;
}

TEST(CheckPlaces, CaretBeforeEachItemAndEachItemSelected) {
    TRichViewEdit area;
    area.loadDocument(mixedDocument());
    // Start and end of each item, the end being the position just after it.
    const std::vector<std::pair<int, int>> expected = {{0, 2}, {2, 3}, {4, 5}, {5, 8}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        area.placeCaretBeforeItem(i);
        EXPECT_EQ(area.textCursor().position(), expected[i].first) << "item " << i;
        EXPECT_FALSE(area.textCursor().hasSelection());
        area.selectItem(i);
        EXPECT_EQ(area.textCursor().selectionStart(), expected[i].first) << "item " << i;
        EXPECT_EQ(area.textCursor().selectionEnd(), expected[i].second) << "item " << i;
    }
    area.selectItem(99); // past the end: nothing changes
    EXPECT_EQ(area.textCursor().selectionStart(), 5);
    EXPECT_FALSE(area.document()->isModified());
}

// The check reads a snapshot while the user types on: each item it points at
// is found where the typing has moved it.
TEST(CheckPlaces, ItemsOfAFollowedSnapshotAreFoundWhereTypingMovedThem) {
    TRichViewEdit area;
    area.loadDocument(mixedDocument());
    // Has to come before the typing: the indexes used below count the items of the document as it
    // is at this call.
    area.followedSnapshot();
    test::type(area, "xy"); // before "ab"
    QTextCursor c = area.textCursor();
    c.setPosition(7); // after the picture, before "cde"
    area.setTextCursor(c);
    test::type(area, "Q");
    ASSERT_EQ(test::shownText(area), QStringLiteral("xyab[В.Слева]|[picture -1x-1]Qcde"));
    // The two characters typed in front move everything by 2, and the Q moves "cde" by one more: 5
    // + 2 + 1 = 8. Typed text belongs to no item of the snapshot, so item 0 starts at 2 although
    // the paragraph starts at 0.
    const std::vector<std::pair<int, int>> expected = {{2, 4}, {4, 5}, {6, 7}, {8, 11}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        area.placeCaretBeforeFollowedItem(i);
        EXPECT_EQ(area.textCursor().position(), expected[i].first) << "item " << i;
        EXPECT_FALSE(area.textCursor().hasSelection());
        area.selectFollowedItem(i);
        EXPECT_EQ(area.textCursor().selectionStart(), expected[i].first) << "item " << i;
        EXPECT_EQ(area.textCursor().selectionEnd(), expected[i].second) << "item " << i;
    }
    area.stopFollowing();
    area.selectFollowedItem(0); // no snapshot followed: nothing changes
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("cde"));
}

TEST(Editing, SelectWordAndDeleteSelection) {
    TRichViewEdit area;
    test::type(area, "one two");
    QTextCursor c = area.textCursor();
    // Inside "two", which covers 4 to 7, so the whole word has to be selected from a caret in its
    // middle.
    c.setPosition(5);
    area.setTextCursor(c);
    area.selectCurrentWord();
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("two"));
    area.deleteSelection();
    EXPECT_EQ(test::shownText(area), QStringLiteral("one "));
}

TEST(Editing, RightClickClearsTheSelection) {
    TRichViewEdit area;
    area.show();
    test::type(area, "one two");
    area.selectAll();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // Sent to the viewport, because that is the widget through which a scroll area receives its
    // mouse events.
    QApplication::sendEvent(area.viewport(), &press);
    EXPECT_FALSE(area.textCursor().hasSelection());
}

} // namespace
} // namespace lum::editor
