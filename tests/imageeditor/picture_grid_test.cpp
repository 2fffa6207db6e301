/*
 * Drives a PictureGrid with mouse points, palette clicks and a width box, and checks the picture,
 * the enlarged work bitmap and the listener calls that result. The width box and the background
 * colour shape a whole picture only when makeNew runs, while mouse presses and moves paint the
 * current one at once. Mouse points are in work bitmap coordinates, where a picture pixel is a
 * cell of 8 points that begins on a grey line. renderWorkArea is compared with the full work
 * bitmap, and normalisedPicture is checked for the colours it picks.
 */
#include "editor/imageeditor/picture_grid.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lum::imageeditor {
namespace {

using image::kBlack;
using image::kRed;
using test::Named;

// Every picture pixel of `picture` that is red, as cells.
std::vector<Cell> redCells(const image::Bitmap& picture) {
    std::vector<Cell> out;
    // Cells come out row by row, left to right. The comparisons depend on the order, so expected
    // lists have to be written the same way.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == kRed)
                out.push_back({x, y});
    return out;
}

TEST(PictureGridStart, IsABlackPictureEightByEightRedOnBlack) {
    PictureGrid grid;
    EXPECT_EQ(grid.picture(), image::Bitmap(8, 8, kBlack));
    EXPECT_EQ(grid.widthBox(), 8);
    EXPECT_EQ(grid.drawingColour(), kRed);
    EXPECT_EQ(grid.backgroundColour(), kBlack);
    EXPECT_FALSE(grid.modified());
    EXPECT_FALSE(grid.drawing());
    EXPECT_EQ(grid.pressedButton(), MouseButton::None);
}

// What makeNew must produce for one width. With w columns the work bitmap is 8 * w + 1 points
// wide, the extra one being the closing grid line, and the preview is 2 * w wide: 1024 gives 8193
// and 2048.
struct NewSizes {
    int width;
    Size work;
    Size preview;
};

class PictureGridNew : public testing::TestWithParam<Named<NewSizes>> {};

TEST_P(PictureGridNew, MakesThePictureTheGridAndThePreviewOfTheBoxWidth) {
    const auto& c = GetParam().value;
    PictureGrid grid;
    // makeNew reads the box, so the width has to be set first.
    grid.setWidthBox(c.width);
    grid.makeNew();
    EXPECT_EQ(grid.pictureWidth(), c.width);
    EXPECT_EQ(grid.picture().height(), 8);
    EXPECT_EQ((Size{grid.workBitmap().width(), grid.workBitmap().height()}), c.work);
    EXPECT_EQ(grid.previewSize(), c.preview);
}

// 1 and 1024 are the ends of the range that setWidthBox allows.
INSTANTIATE_TEST_SUITE_P(Widths, PictureGridNew,
                         testing::Values(Named<NewSizes>{"one column", {1, {9, 65}, {2, 16}}},
                                         Named<NewSizes>{"eight columns", {8, {65, 65}, {16, 16}}},
                                         Named<NewSizes>{"widest", {1024, {8193, 65}, {2048, 16}}}),
                         test::caseName);

TEST(PictureGridNew, FillsWithTheBackgroundColour) {
    PictureGrid grid;
    // The right button sets the background colour, which makeNew then uses for all 24 pixels.
    grid.paletteClick(MouseButton::Right, kRed);
    grid.setWidthBox(3);
    grid.makeNew();
    EXPECT_EQ(grid.picture(), image::Bitmap(3, 8, kRed));
}

TEST(PictureGridWidthBox, AloneChangesNothingAndStaysInRange) {
    PictureGrid grid;
    // The box holds the width for the next makeNew; until then the picture keeps its 8 columns.
    // Values outside 1 to 1024 are moved to the nearer end, not refused.
    grid.setWidthBox(20);
    EXPECT_EQ(grid.pictureWidth(), 8);
    grid.setWidthBox(0);
    EXPECT_EQ(grid.widthBox(), 1);
    grid.setWidthBox(5000);
    EXPECT_EQ(grid.widthBox(), 1024);
}

TEST(WorkBitmap, HasGreyLinesOnMultiplesOfEightAndCellsInThePixelsColour) {
    PictureGrid grid;
    grid.setWidthBox(2);
    grid.makeNew();
    grid.mouseDown(MouseButton::Left, 12, 20); // pixel (1, 2)
    const auto work = grid.workBitmap();
    // Two columns by eight rows make a work bitmap of 17 by 65 points, with vertical lines at 0, 8
    // and 16.
    for (int x = 0; x < work.width(); ++x) {
        EXPECT_EQ(work.pixel(x, 0), kGridColour) << x;
        EXPECT_EQ(work.pixel(x, 64), kGridColour) << x;
    }
    for (int y = 0; y < work.height(); ++y) {
        EXPECT_EQ(work.pixel(0, y), kGridColour) << y;
        EXPECT_EQ(work.pixel(8, y), kGridColour) << y;
        EXPECT_EQ(work.pixel(16, y), kGridColour) << y;
    }
    // Cell (1, 2) starts on the lines x = 8 and y = 16, so its coloured part runs from 9 to 15
    // across and from 17 to 23 down.
    EXPECT_EQ(work.pixel(9, 17), kRed); // the inner square's corners
    EXPECT_EQ(work.pixel(15, 23), kRed);
    EXPECT_EQ(work.pixel(7, 17), kBlack); // the cell to its left
    EXPECT_EQ(work.pixel(9, 25), kBlack); // the cell below
}

// A rectangle in work bitmap points; its top left point goes to element 0 of the output.
struct Area {
    int left;
    int top;
    int width;
    int height;
};

class RenderWorkArea : public testing::TestWithParam<Named<Area>> {};

// Any part of the grid, painted on its own, shows what the whole work bitmap
// holds there (as 0x00RRGGBB).
TEST_P(RenderWorkArea, MatchesTheWorkBitmap) {
    const auto& a = GetParam().value;
    PictureGrid grid;
    grid.setWidthBox(5);
    grid.makeNew();
    // A red diagonal, so that the areas between them take in grey, red and black points.
    for (int i = 0; i < 5; ++i)
        grid.mouseDown(MouseButton::Left, 8 * i + 2, 8 * (i % 8) + 2);
    const auto work = grid.workBitmap();
    // The output rows are three elements longer than the area, so a renderer that ignores the
    // stride or runs past a row's end shows up. The filler has a non-zero top byte and so can
    // equal no 0x00RRGGBB value.
    const std::ptrdiff_t stride = a.width + 3;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(stride * a.height), 0xDEADBEEF);
    renderWorkArea(grid.picture(), a.left, a.top, a.width, a.height, out.data(), stride);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const auto c = work.pixel(a.left + x, a.top + y);
            // Red goes to bits 16 to 23, green to bits 8 to 15 and blue to the lowest eight.
            const std::uint32_t expected = (std::uint32_t{image::redOf(c)} << 16) |
                                           (std::uint32_t{image::greenOf(c)} << 8) |
                                           image::blueOf(c);
            // Stops at the first wrong point instead of reporting up to 41 * 65 = 2665 of them.
            ASSERT_EQ(out[static_cast<std::size_t>(y * stride + x)], expected) << x << "," << y;
        }
        // The element just past the row must still hold the filler.
        EXPECT_EQ(out[static_cast<std::size_t>(y * stride + a.width)], 0xDEADBEEF);
    }
}

// With five columns the bitmap is 41 by 65. The single column at x = 40 and the single row at y =
// 64 are the closing lines, while the mid-cell area ends at 39 and 63, just before them.
INSTANTIATE_TEST_SUITE_P(Areas, RenderWorkArea,
                         testing::Values(Named<Area>{"whole", {0, 0, 41, 65}},
                                         Named<Area>{"inside one cell", {9, 9, 3, 2}},
                                         Named<Area>{"starting on a line", {8, 8, 20, 20}},
                                         Named<Area>{"starting mid-cell", {13, 3, 27, 61}},
                                         Named<Area>{"one column", {40, 0, 1, 65}},
                                         Named<Area>{"one row", {0, 64, 41, 1}}),
                         test::caseName);

// One press and the cells that must be red after it, in the order of redCells.
struct Click {
    MouseButton button;
    int x;
    int y;
    std::vector<Cell> painted; // red pixels afterwards
};

class PictureGridClick : public testing::TestWithParam<Named<Click>> {};

TEST_P(PictureGridClick, PaintsTheCellUnderThePoint) {
    const auto& c = GetParam().value;
    PictureGrid grid;
    // The starting grid has 8 by 8 black cells, which take up the points 0 to 63 each way.
    grid.mouseDown(c.button, c.x, c.y);
    grid.mouseUp();
    EXPECT_EQ(redCells(grid.picture()), c.painted);
    // A press that paints nothing must not mark the picture as modified.
    EXPECT_EQ(grid.modified(), !c.painted.empty());
}

// The cell is the point divided by 8: 20 gives column 2 and 56 gives row 7, while 64 gives 8, past
// the last cell. Integer division rounds towards zero, so -1 / 8 is 0, and points left of or above
// the bitmap have to be refused by their sign or they would paint the first column or row.
INSTANTIATE_TEST_SUITE_P(
    Points, PictureGridClick,
    testing::Values(
        Named<Click>{"on a vertical line: the cell to its right",
                     {MouseButton::Left, 8, 0, {{1, 0}}}},
        Named<Click>{"last inner point of the first cell", {MouseButton::Left, 7, 7, {{0, 0}}}},
        Named<Click>{"on a horizontal line: the cell below", {MouseButton::Left, 20, 56, {{2, 7}}}},
        Named<Click>{"bottom right cell", {MouseButton::Left, 63, 63, {{7, 7}}}},
        Named<Click>{"right-most grid line", {MouseButton::Left, 64, 10, {}}},
        Named<Click>{"bottom grid line", {MouseButton::Left, 10, 64, {}}},
        Named<Click>{"left of the bitmap", {MouseButton::Left, -1, 10, {}}},
        Named<Click>{"above the bitmap", {MouseButton::Left, 10, -3, {}}},
        Named<Click>{"far left of the bitmap", {MouseButton::Left, -100000, 0, {}}},
        Named<Click>{"middle button", {MouseButton::Middle, 10, 10, {}}}),
    test::caseName);

TEST(PictureGridStroke, PaintsEveryCellPassedWhileTheButtonIsHeld) {
    PictureGrid grid;
    grid.mouseDown(MouseButton::Left, 1, 1);
    // 9 / 8 is column 1, and the next point, (17, 9), lies in cell (2, 1).
    grid.mouseMove(9, 1);
    grid.mouseMove(17, 9);
    // -5 / 8 is 0, so without a check of the sign this would paint cell (0, 1).
    grid.mouseMove(-5, 9); // outside: nothing
    grid.mouseUp();
    // Had the stroke gone on, cell (4, 4) would turn red.
    grid.mouseMove(33, 33); // released: nothing
    EXPECT_EQ(redCells(grid.picture()), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_FALSE(grid.drawing());
}

TEST(PictureGridStroke, RightButtonPaintsTheBackgroundColour) {
    PictureGrid grid;
    grid.mouseDown(MouseButton::Left, 1, 1);
    grid.mouseMove(9, 1);
    grid.mouseUp();
    // The point (2, 2) lies in the same cell as the first press, so red is painted over with
    // black. The call returns the cell it painted.
    const auto cell = grid.mouseDown(MouseButton::Right, 2, 2);
    grid.mouseUp();
    EXPECT_EQ(cell, (Cell{0, 0}));
    EXPECT_EQ(redCells(grid.picture()), (std::vector<Cell>{{1, 0}}));
    EXPECT_EQ(grid.pressedButton(), MouseButton::None);
}

TEST(PictureGridStroke, MiddleButtonCountsAsNoButton) {
    PictureGrid grid;
    grid.mouseDown(MouseButton::Middle, 1, 1);
    EXPECT_EQ(grid.pressedButton(), MouseButton::None);
    // A stroke is under way although no button is recorded, so drawing() alone does not tell that
    // moves will paint.
    EXPECT_TRUE(grid.drawing());
    EXPECT_EQ(grid.mouseMove(9, 9), std::nullopt);
    EXPECT_FALSE(grid.modified());
}

TEST(PictureGridPalette, LeftSetsTheDrawingColourRightTheBackgroundOthersNothing) {
    PictureGrid grid;
    grid.paletteClick(MouseButton::Left, kBlack);
    grid.paletteClick(MouseButton::Right, kRed);
    // Had the middle button set the background, it would be black again in the checks below.
    grid.paletteClick(MouseButton::Middle, kBlack);
    EXPECT_EQ(grid.drawingColour(), kBlack);
    EXPECT_EQ(grid.backgroundColour(), kRed);
    EXPECT_EQ(grid.picture(), image::Bitmap(8, 8, kBlack)) << "the picture is not repainted";
    // The right button paints with whatever the background colour now is, here red.
    grid.mouseDown(MouseButton::Right, 1, 1);
    EXPECT_EQ(grid.picture().pixel(0, 0), kRed);
}

TEST(PictureGridReset, BringsBackRedOnBlackAndWidthEight) {
    PictureGrid grid;
    grid.paletteClick(MouseButton::Left, kBlack);
    grid.paletteClick(MouseButton::Right, kRed);
    grid.setWidthBox(30);
    // The button is still held when reset comes, so the last check shows that reset also ends the
    // stroke.
    grid.mouseDown(MouseButton::Left, 1, 1);
    grid.reset();
    EXPECT_EQ(grid.drawingColour(), kRed);
    EXPECT_EQ(grid.backgroundColour(), kBlack);
    EXPECT_EQ(grid.widthBox(), 8);
    EXPECT_FALSE(grid.drawing());
}

// The size of a source picture and the box value after taking it. The two widths differ only above
// 1024, where the picture keeps its columns and the box stops at its limit.
struct Taken {
    int width;
    int height;
    int widthBox;
};

class PictureGridTake : public testing::TestWithParam<Named<Taken>> {};

TEST_P(PictureGridTake, KeepsEveryColumnAndMakesEightRows) {
    const auto& c = GetParam().value;
    image::Bitmap source(c.width, c.height, kBlack);
    // The lit column is the right-most one, so losing any column on that side would be noticed.
    for (int y = 0; y < c.height; ++y)
        source.setPixel(c.width - 1, y, kRed); // the last column lit
    PictureGrid grid;
    grid.takePicture(source);
    EXPECT_EQ(grid.pictureWidth(), c.width);
    EXPECT_EQ(grid.picture().height(), 8);
    EXPECT_EQ(grid.widthBox(), c.widthBox);
    EXPECT_EQ(grid.workBitmap().width(), 8 * c.width + 1);
    EXPECT_EQ(grid.previewSize(), (Size{2 * c.width, 16}));
    // Rows that the source had keep their colour and added ones are black: a source 3 rows high
    // leaves rows 3 to 7 black even in the lit column.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(grid.picture().pixel(c.width - 1, y), y < c.height ? kRed : kBlack) << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureGridTake,
                         testing::Values(Named<Taken>{"taller: rows cut", {20, 12, 20}},
                                         Named<Taken>{"lower: black rows added", {5, 3, 5}},
                                         Named<Taken>{"wider than the box", {1500, 8, 1024}}),
                         test::caseName);

TEST(NormalisedPicture, MapsColoursToTheSixteenOfAFourBitBitmap) {
    image::Bitmap source(3, 8, kBlack);
    // An almost pure red becomes full red, the middle grey is itself one of the sixteen and stays,
    // and a very dark red becomes black.
    source.setPixel(0, 0, image::rgb(250, 10, 5));
    source.setPixel(1, 0, image::rgb(128, 128, 128));
    source.setPixel(2, 0, image::rgb(20, 0, 0));
    const auto picture = normalisedPicture(source);
    EXPECT_EQ(picture.pixel(0, 0), kRed);
    EXPECT_EQ(picture.pixel(1, 0), image::rgb(128, 128, 128));
    EXPECT_EQ(picture.pixel(2, 0), kBlack);
}

// The window follows the grid through its listener: one word for each
// change, none when nothing changed.
class HeardChanges : public PictureGridListener {
public:
    void pictureReplaced() override { heard.emplace_back("picture"); }
    void modificationChanged(bool modified) override {
        heard.emplace_back(modified ? "modified" : "saved");
    }
    void coloursChanged() override { heard.emplace_back("colours"); }
    // The words in the order the calls arrived, so order and repeats are checked as well as
    // presence.
    std::vector<std::string> heard;
};

TEST(PictureGridListener, HearsEachChangeTheWindowShows) {
    PictureGrid grid;
    HeardChanges listener;
    grid.setListener(&listener);
    grid.mouseDown(MouseButton::Left, 1, 1);
    // The press has already marked the picture as modified, so this second painted cell is not
    // announced again.
    grid.mouseMove(9, 1);
    grid.mouseUp();
    grid.paletteClick(MouseButton::Middle, kRed);
    grid.paletteClick(MouseButton::Right, kRed);
    grid.clearModified();
    // The mark is already clear, so nothing is heard.
    grid.clearModified();
    grid.makeNew();
    grid.takePicture(image::Bitmap(3, 8, kBlack));
    grid.markModified();
    // Reports the colours and then the picture, but no "saved", although markModified came just
    // before.
    grid.reset();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"modified", "colours", "saved", "picture", "picture",
                                        "modified", "colours", "picture"}));
}

} // namespace
} // namespace lum::imageeditor
