/*
 * Puts markers into an editing area and checks them as text, as items of the document and as
 * things under the mouse. In the text a marker takes a single position and shows as a prefix with
 * the chosen entry; in the document it is an item with a kind, a list of entries and a width. The
 * choice is changed through a menu opened for the marker's position, and inserting and choosing
 * are undone separately.
 */
#include "editor/area/rich_view_edit.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using effectprogram::MarkerKind;
using test::shownText;

// The kind and selected are what is inserted, the rest is what has to come of it. selected counts
// from 0 while an entry may itself be a number: entry 9 of the Speed marker shows as 10.
struct MarkerCase {
    MarkerKind kind;
    int selected;
    const char* shown;
    int entries;
    int width;
};

class EachMarkerKind : public testing::TestWithParam<lum::test::Named<MarkerCase>> {};

TEST_P(EachMarkerKind, ShowsPrefixAndEntryWithTheCaretAfterIt) {
    const MarkerCase& c = GetParam().value;
    TRichViewEdit area;
    area.insertMarker(c.kind, c.selected);
    EXPECT_EQ(shownText(area), QStringLiteral("[%1]").arg(QString::fromUtf8(c.shown)));
    // The whole marker, however long its shown text, takes one position, so the caret after it is
    // at 1.
    EXPECT_EQ(area.textCursor().position(), 1);
    EXPECT_FALSE(area.textCursor().hasSelection());
    EXPECT_TRUE(area.document()->isModified());
    const document::Document doc = area.toDocument();
    const auto& marker = std::get<document::MarkerItem>(doc.paragraphs.at(0).items.at(0));
    EXPECT_EQ(marker.kind, c.kind);
    EXPECT_EQ(static_cast<int>(marker.entries.size()), c.entries);
    EXPECT_EQ(marker.width, c.width);
}

// Index 28 of 29 entries in the ClearEffect row, and index 1 of 2 in the Font row, are the last
// ones, so the end of a list is covered as well as its start.
INSTANTIATE_TEST_SUITE_P(
    Markers, EachMarkerKind,
    testing::Values(
        lum::test::Named<MarkerCase>{"OutputEffect", {MarkerKind::Effect, 0, "В.Слева", 20, 129}},
        lum::test::Named<MarkerCase>{"Speed", {MarkerKind::Speed, 9, "С.10", 20, 49}},
        lum::test::Named<MarkerCase>{"Font", {MarkerKind::Font, 1, "Ш.Высокий 6x8", 2, 121}},
        lum::test::Named<MarkerCase>{"Pause", {MarkerKind::Pause, 3, "П.1 сек.", 18, 65}},
        lum::test::Named<MarkerCase>{"ClearEffect",
                                     {MarkerKind::EffectClear, 28, "О.Случайный", 29, 129}},
        lum::test::Named<MarkerCase>{"Information",
                                     {MarkerKind::Info, 0, "И.Время в формате чч:мм", 5, 157}}),
    lum::test::caseName);

TEST(Markers, TwoStandSideBySideWithTheCaretAfterTheSecond) {
    TRichViewEdit area;
    test::type(area, "ab");
    area.insertMarker(MarkerKind::Effect, 0);
    area.insertMarker(MarkerKind::Pause, 3);
    EXPECT_EQ(shownText(area), QStringLiteral("ab[В.Слева][П.1 сек.]"));
    // "ab" covers 0 to 2 and the markers stand at 2 and 3, which puts the caret at 4. Had the
    // second marker gone in before the first, or the caret stayed between them, the "c" typed next
    // would show it.
    EXPECT_EQ(area.textCursor().position(), 4);
    test::type(area, "c");
    EXPECT_EQ(shownText(area), QStringLiteral("ab[В.Слева][П.1 сек.]c"));
}

TEST(Markers, InsertionIsOneUndoStep) {
    TRichViewEdit area;
    test::type(area, "x");
    area.insertMarker(MarkerKind::Speed, 9);
    area.undo();
    EXPECT_EQ(shownText(area), QStringLiteral("x"));
    area.redo();
    EXPECT_EQ(shownText(area), QStringLiteral("x[С.10]"));
    const document::Document doc = area.toDocument();
    // Item 1, since the typed "x" is item 0. Comparing the whole marker shows that redo brings
    // back its entries and width, not just the shown text.
    const auto& marker = std::get<document::MarkerItem>(doc.paragraphs.at(0).items.at(1));
    EXPECT_EQ(marker, document::MarkerItem::standard(MarkerKind::Speed, 9));
}

TEST(Markers, ChoosingAnEntryInTheListChangesTheSelectionUndoably) {
    TRichViewEdit area;
    area.resize(400, 200);
    area.insertMarker(MarkerKind::Pause, 3);
    // The insertion has set the flag, so it is cleared to let the later check speak for the choice
    // alone.
    area.document()->setModified(false);
    QMenu* list = area.openMarkerList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->actions().size(), 18);
    EXPECT_TRUE(list->actions().at(3)->isChecked());
    // Entry 5 is "3 сек.", while the marker was inserted with entry 3, "1 сек.", the one that is
    // checked.
    list->actions().at(5)->trigger();
    list->close();
    EXPECT_EQ(shownText(area), QStringLiteral("[П.3 сек.]"));
    EXPECT_TRUE(area.document()->isModified());
    area.undo();
    // The marker itself stays: undo takes back the choice and not the insertion before it.
    EXPECT_EQ(shownText(area), QStringLiteral("[П.1 сек.]"));
}

TEST(Markers, AreFoundUnderTheMouse) {
    TRichViewEdit area;
    area.resize(600, 200);
    area.show();
    test::type(area, "ab");
    area.insertMarker(MarkerKind::Effect, 0);
    const QRect caret = area.cursorRect(); // right after the marker
    // The marker is 129 wide and ends at the caret, so 20 to the left of the caret is well inside
    // it. The result is its position, 2, after the two letters.
    const QPoint insideMarker(caret.left() - 20, caret.center().y());
    EXPECT_EQ(area.markerAt(insideMarker), 2);
    EXPECT_EQ(area.markerAt(QPoint(caret.left() + 200, caret.center().y())), std::nullopt);
}

TEST(Markers, HoveringShowsTheValueBoxHintElseTheAreasHint) {
    TRichViewEdit area;
    area.resize(600, 200);
    area.show();
    area.insertMarker(MarkerKind::Speed, 9);
    const QRect caret = area.cursorRect();
    // This marker is 49 wide, so 10 to the left of the caret is still on it.
    const QPoint onMarker(caret.left() - 10, caret.center().y());
    QHelpEvent over(QEvent::ToolTip, onMarker, area.viewport()->mapToGlobal(onMarker));
    QApplication::sendEvent(area.viewport(), &over);
    // QToolTip holds one text for the whole application, so it has to be read before the second
    // event replaces it.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Скорость вывода"));
    const QPoint away(caret.left() + 300, caret.center().y() + 100);
    QHelpEvent elsewhere(QEvent::ToolTip, away, area.viewport()->mapToGlobal(away));
    QApplication::sendEvent(area.viewport(), &elsewhere);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("Начните работу со вставки эффекта вывода, затем введите Ваш текст"));
}

} // namespace
} // namespace lum::editor
