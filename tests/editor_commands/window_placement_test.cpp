/*
 * Checks the pure geometry that places one window against another on a 1600 by 900 screen. Each
 * table row gives the main window, the window to place and the expected result, and a
 * parameterized test feeds the row to placeBelow, placeRight or placeOver. The last test covers
 * the predicate that recognises the -100,-100 position several rows start from.
 */
#include "editor/commands/window_placement.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <ostream>

namespace lum::editor {

// GoogleTest finds this by argument-dependent lookup, which does not look into the anonymous
// namespace below. A failed comparison then prints a rectangle as "100,524 528x148".
void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.left << "," << r.top << " " << r.width << "x" << r.height;
}

namespace {

struct Placement {
    Rect main;
    Rect window;
    Rect expected;
};

const Rect kScreen{0, 0, 1600, 900};

class PlaceBelowTest : public ::testing::TestWithParam<test::Named<Placement>> {};

// The top is main top plus main height: 100 + 424 = 524. At 700 + 424 = 1124 the window would
// leave the screen, so it moves up to 900 - 148 = 752. Its own 553 width gives way to 528, while
// its height stays.
TEST_P(PlaceBelowTest, TakesTheMainWindowsWidthAndStaysOnTheScreen) {
    const auto& p = GetParam().value;
    EXPECT_EQ(placeBelow(p.main, p.window, kScreen), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceBelowTest,
                         ::testing::Values(test::Named<Placement>{"RoomBelow",
                                                                  {{100, 100, 528, 424},
                                                                   {-100, -100, 553, 148},
                                                                   {100, 524, 528, 148}}},
                                           test::Named<Placement>{"NearTheBottomMovesUp",
                                                                  {{100, 700, 528, 424},
                                                                   {-100, -100, 553, 148},
                                                                   {100, 752, 528, 148}}}),
                         test::caseName);

class PlaceRightTest : public ::testing::TestWithParam<test::Named<Placement>> {};

// The same rule turned sideways: 100 + 528 = 628 fits, but 1000 + 528 + 400 passes 1600, so the
// left edge becomes 1600 - 400 = 1200. The width stays 400.
TEST_P(PlaceRightTest, TakesTheMainWindowsHeightAndStaysOnTheScreen) {
    const auto& p = GetParam().value;
    EXPECT_EQ(placeRight(p.main, p.window, kScreen), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceRightTest,
                         ::testing::Values(test::Named<Placement>{"RoomRight",
                                                                  {{100, 100, 528, 424},
                                                                   {-100, -100, 400, 300},
                                                                   {628, 100, 400, 424}}},
                                           test::Named<Placement>{"NearTheRightEdgeMovesLeft",
                                                                  {{1000, 100, 528, 424},
                                                                   {-100, -100, 400, 300},
                                                                   {1200, 100, 400, 424}}}),
                         test::caseName);

class PlaceOverTest : public ::testing::TestWithParam<test::Named<Placement>> {};

// Centring gives 400 + (528 - 600) / 2 = 364. In the lower right corner 1036,438 is pulled back to
// 1000,400; in the upper left -150,-150 becomes 0,0. For a window larger than the screen the top
// left limit wins over the bottom right one, and the size is not cut.
TEST_P(PlaceOverTest, KeepsTheWholeWindowOnTheScreen) {
    const auto& p = GetParam().value;
    EXPECT_EQ(placeOver(p.main, p.window, kScreen), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOverTest,
    ::testing::Values(
        test::Named<Placement>{"CentredOverTheMainWindow",
                               {{400, 200, 528, 424}, {0, 0, 600, 500}, {364, 162, 600, 500}}},
        test::Named<Placement>{"MainWindowInTheLowerRightCorner",
                               {{1072, 476, 528, 424}, {0, 0, 600, 500}, {1000, 400, 600, 500}}},
        test::Named<Placement>{"MainWindowInTheUpperLeftCorner",
                               {{0, 0, 300, 200}, {0, 0, 600, 500}, {0, 0, 600, 500}}},
        test::Named<Placement>{"LargerThanTheScreenKeepsItsTopLeftCorner",
                               {{400, 200, 528, 424}, {0, 0, 1800, 1000}, {0, 0, 1800, 1000}}}),
    test::caseName);

// One matching coordinate is not enough: both must be -100, and the size plays no part.
TEST(DesignPosition, OnlyMinusHundredBothWays) {
    EXPECT_TRUE(atDesignPosition({-100, -100, 1, 1}));
    EXPECT_FALSE(atDesignPosition({-100, 0, 1, 1}));
    EXPECT_FALSE(atDesignPosition({0, -100, 1, 1}));
}

} // namespace
} // namespace lum::editor
