/*
 * Checks the panel's pixel size worked out from an entry in the list of LED sizes and a column
 * count. ledSide() turns the entry into the LED's side, which panelWidth() and panelHeight() then
 * use.
 */
#include "emulator/panel/panel_geometry.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::panel {
namespace {

struct GeometryCase {
    const char* name;
    int entry;
    int columns;
    int width;
    int height;
};
LUM_TEST_NAMED_ROWS(GeometryCase)

class PanelGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(PanelGeometry, FollowsTheEntryAndTheColumns) {
    const GeometryCase& c = GetParam();
    const int side = ledSide(c.entry);
    EXPECT_EQ(panelWidth(side, c.columns), c.width);
    EXPECT_EQ(panelHeight(side), c.height);
}

// In these rows the side is the entry plus one. Entry 5 gives side 6, so 64 columns need 7 * 64 +
// 2 * 6 = 460 pixels across and 10 * 6 + 8 = 68 down.
INSTANTIATE_TEST_SUITE_P(Sizes, PanelGeometry,
                         testing::Values(GeometryCase{"Smallest", 1, 8, 28, 28},
                                         GeometryCase{"DefaultAt64", 5, 64, 460, 68},
                                         GeometryCase{"LargestAt664", 7, 664, 5992, 88}),
                         test::caseName);

TEST(PanelGeometry, TheDefaultEntryIsInTheList) {
    EXPECT_LE(kMinPixelSizeEntry, kDefaultPixelSizeEntry);
    EXPECT_LE(kDefaultPixelSizeEntry, kMaxPixelSizeEntry);
    EXPECT_EQ(ledSide(kDefaultPixelSizeEntry), 6);
}

} // namespace
} // namespace lum::panel
