/*
 * Checks how grey images and text rasters become eight-row red pictures. Small images are drawn in
 * code with sizes chosen so that the reduction falls on whole pixels, and the result is compared
 * as rows of characters or as a count of lit pixels. Colour bytes first become grey through
 * greyFromRgba; imageToRows does scaling or cropping and shading in one call, while frameArea,
 * frameColumns, frameRows and shade do it step by step for a framed part. Dark levels are the ones
 * that light, unless the options invert.
 */
#include "editor/imageeditor/eight_rows.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lum::imageeditor {
namespace {

using image::kRed;

// The picture as rows of "#" (lit) and "." (unlit).
std::vector<std::string> art(const image::Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x)
            row += b.pixel(x, y) == kRed ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

int litCount(const image::Bitmap& b) {
    int lit = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            lit += b.pixel(x, y) == kRed;
    return lit;
}

// Paints a black square over columns and rows from (included) to to (excluded); the rest keeps the
// white a new GreyImage starts with.
GreyImage blackSquareOnWhite(int size, int from, int to) {
    GreyImage g(size, size);
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x)
            g.setLevel(x, y, 0);
    return g;
}

// The top left square is black, so in a picture it comes out lit. Squares alternate by the parity
// of x / square + y / square.
GreyImage checkerboard(int width, int height, int square) {
    GreyImage g(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            g.setLevel(x, y, ((x / square + y / square) % 2) ? 255 : 0);
    return g;
}

GreyImage flat(int width, int height, std::uint8_t level) {
    return GreyImage(width, height, level);
}

// A source size and the number of columns it should take when brought to eight rows.
struct WidthCase {
    std::string name;
    int width;
    int height;
    int expected;
};
LUM_TEST_NAMED_ROWS(WidthCase)

class ScaledWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(ScaledWidth, KeepsProportionsWithinTheEditorsWidths) {
    EXPECT_EQ(scaledWidth(GetParam().width, GetParam().height), GetParam().expected);
}

// The width is width * 8 / height, rounded and kept within 1 to 1024. For 300 by 64 that is 37.5,
// giving 38; 100000 by 1 would be 800000 and stops at 1024; 1 by 5000 would vanish and is held at
// 1.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledWidth,
                         testing::Values(WidthCase{"square", 16, 16, 8},
                                         WidthCase{"already 8 rows", 100, 8, 100},
                                         WidthCase{"one pixel grows to 8 by 8", 1, 1, 8},
                                         WidthCase{"huge square", 5000, 5000, 8},
                                         WidthCase{"wide banner rounds", 300, 64, 38},
                                         WidthCase{"too wide stops at 1024", 100000, 1, 1024},
                                         WidthCase{"very tall keeps one column", 1, 5000, 1}),
                         test::caseName);

TEST(ImageToRows, BlackSquareOnWhiteLightsTheSquareOnly) {
    // Four source pixels go into each sign pixel, so the square from 8 to 24 covers columns and
    // rows 2 to 5.
    const auto picture = imageToRows(blackSquareOnWhite(32, 8, 24), {});
    EXPECT_EQ(art(picture),
              (std::vector<std::string>{"........", "........", "..####..", "..####..", "..####..",
                                        "..####..", "........", "........"}));
}

TEST(ImageToRows, InvertLightsTheWhiteAround) {
    RowsOptions options;
    options.invert = true;
    const auto picture = imageToRows(blackSquareOnWhite(32, 8, 24), options);
    EXPECT_EQ(art(picture)[0], "########");
    EXPECT_EQ(art(picture)[3], "##....##");
}

TEST(ImageToRows, CheckerboardOfTwoPixelSquaresHalvesToOnePixelSquares) {
    // Each two by two square falls exactly on one sign pixel, so no pixel mixes black and white
    // and half of the 64 are lit.
    const auto picture = imageToRows(checkerboard(16, 16, 2), {});
    EXPECT_EQ(art(picture)[0], "#.#.#.#.");
    EXPECT_EQ(art(picture)[1], ".#.#.#.#");
    EXPECT_EQ(litCount(picture), 32);
}

TEST(ImageToRows, CropTakesTheMiddleRowsPixelForPixel) {
    RowsOptions options;
    // Crop keeps the source's width of 20, where scaling would halve it to 10. Of 16 rows, (16 -
    // 8) / 2 = 4 are cut off above and four below.
    options.fit = Fit::Crop;
    const auto picture = imageToRows(checkerboard(20, 16, 1), options);
    ASSERT_EQ(picture.width(), 20);
    EXPECT_EQ(art(picture)[0], "#.#.#.#.#.#.#.#.#.#.") << "row 4 of the source";
    EXPECT_EQ(art(picture)[1], ".#.#.#.#.#.#.#.#.#.#");
}

TEST(ImageToRows, CropOfALowImageCentresItBetweenUnlitRows) {
    RowsOptions options;
    options.fit = Fit::Crop;
    // Four rows are missing, so (8 - 4) / 2 = 2 unlit rows go above and two below.
    const auto picture = imageToRows(flat(3, 4, 0), options);
    EXPECT_EQ(art(picture),
              (std::vector<std::string>{"...", "...", "###", "###", "###", "###", "...", "..."}));
}

// Each source pixel grows into a block of eight by eight with hard edges, so the black pixel at x
// = 1 lights columns 8 to 15 in every row.
TEST(ImageToRows, OneRowImageGrowsToEightRowsEightTimesAsWide) {
    GreyImage row(4, 1);
    row.setLevel(1, 0, 0);
    const auto picture = imageToRows(row, {});
    ASSERT_EQ(picture.width(), 32);
    for (const auto& line : art(picture))
        EXPECT_EQ(line, "........########................");
}

TEST(ImageToRows, HugeImageComesDownToEightByEight) {
    GreyImage huge(5000, 5000);
    for (int y = 0; y < 5000; ++y)
        for (int x = 0; x < 2500; ++x)
            huge.setLevel(x, y, 0);
    const auto picture = imageToRows(huge, {});
    ASSERT_EQ(picture.width(), 8);
    for (const auto& line : art(picture))
        EXPECT_EQ(line, "####....");
}

TEST(ImageToRows, GradientUnderAThresholdLightsTheDarkerColumns) {
    // Already eight rows high, so nothing is scaled and each column keeps the level equal to its
    // x.
    GreyImage gradient(256, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setLevel(x, y, static_cast<std::uint8_t>(x));
    for (const int threshold : {0, 1, 100, 128, 255, 256}) {
        RowsOptions options;
        options.threshold = threshold;
        // A pixel lights when its level is below the threshold: 1 lights only the black column,
        // 255 leaves only white unlit, and 256 lights all 256 columns, which makes 2048 pixels.
        EXPECT_EQ(litCount(imageToRows(gradient, options)), 8 * threshold) << threshold;
    }
}

TEST(ImageToRows, DitheredGradientThinsOutTowardsWhite) {
    GreyImage gradient(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setLevel(x, y, static_cast<std::uint8_t>(x * 4));
    RowsOptions options;
    options.shading = Shading::Dither;
    const auto picture = imageToRows(gradient, options);
    // A block has 8 * 8 = 64 pixels, the most the first one can light.
    int previous = 64;
    for (int block = 0; block < 8; ++block) {
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = block * 8; x < block * 8 + 8; ++x)
                lit += picture.pixel(x, y) == kRed;
        EXPECT_LE(lit, previous) << "block " << block;
        previous = lit;
    }
    // Rules out a picture all dark or all lit, which would pass the block comparison without any
    // dithering.
    EXPECT_GT(litCount(picture), 0);
    EXPECT_LT(litCount(picture), 64 * 8);
}

TEST(ImageToRows, DitheredMiddleGreyLightsHalfInAnEvenPattern) {
    RowsOptions options;
    options.shading = Shading::Dither;
    const auto picture = imageToRows(flat(8, 8, 128), options);
    // Level 128 is half way, so half of the 64 pixels light. Four in each row shows that they are
    // spread evenly and not gathered in one part.
    EXPECT_EQ(litCount(picture), 32);
    for (const auto& line : art(picture))
        EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 4) << line;
}

TEST(ImageToRows, RaisingTheThresholdNeverLightsFewer) {
    GreyImage noise(40, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
            noise.setLevel(x, y, static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
    // The rule has to hold for dithering too, where the threshold moves the pattern's density
    // instead of one cut.
    for (const auto shading : {Shading::Threshold, Shading::Dither}) {
        int previous = -1;
        for (int threshold = 0; threshold <= 256; threshold += 16) {
            RowsOptions options;
            options.shading = shading;
            options.threshold = threshold;
            const int lit = litCount(imageToRows(noise, options));
            EXPECT_GE(lit, previous) << threshold;
            previous = lit;
        }
    }
}

TEST(GreyFromRgba, LaysTransparencyOverWhiteAndWeighsTheColours) {
    // Two pixels a row, rows 12 bytes apart.
    const std::vector<std::uint8_t> pixels{
        0,   0, 0, 255, /* black */ 0, 0,   0, 0,  /* transparent */ 9, 9, 9, 9,
        255, 0, 0, 255, /* red */ 0,   255, 0, 255 /* green */};
    // The stride is 12 although a row needs only eight bytes, so the four 9s must be skipped. The
    // last row ends without such padding, and its 20 bytes in all are still enough.
    const auto grey = greyFromRgba(2, 2, pixels, 12);
    EXPECT_EQ(grey.level(0, 0), 0);
    // Black colour bytes, but wholly transparent, so the white beneath shows.
    EXPECT_EQ(grey.level(1, 0), 255);
    // Weighted by how bright the eye sees a colour: red gives 0.299 * 255, about 76, and green
    // 0.587 * 255, about 150.
    EXPECT_EQ(grey.level(0, 1), 76);
    EXPECT_EQ(grey.level(1, 1), 150);
}

TEST(GreyFromRgba, RefusesBytesThatCannotHoldTheSize) {
    const std::vector<std::uint8_t> pixels(15);
    // Two rows of eight bytes need 16, one more than there are.
    EXPECT_THROW(greyFromRgba(2, 2, pixels, 8), image::ImageError);
    EXPECT_THROW(greyFromRgba(0, 2, pixels, 8), image::ImageError);
    // Two pixels take eight bytes, so rows four bytes apart would overlap.
    EXPECT_THROW(greyFromRgba(2, 1, pixels, 4), image::ImageError) << "stride below a row";
}

// A text raster drawn at ten raster pixels a sign row: capital letters 60
// pixels high on a baseline at 100, descenders 20 pixels below it.
TextRaster textRaster(int width) {
    TextRaster text;
    text.coverage = GreyImage(width, 130);
    text.baseline = 100;
    text.capHeight = 60;
    text.descent = 20;
    return text;
}

// Blackens a rectangle whose right and bottom edges are excluded.
void fill(GreyImage& g, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            g.setLevel(x, y, 0);
}

TEST(TextToRows, CapitalsFillTheirRowsAndDescendersTheRowsBelow) {
    auto text = textRaster(40);
    fill(text.coverage, 0, 40, 10, 100);   // a capital's stem
    fill(text.coverage, 20, 100, 30, 120); // a descender
    // With ten raster pixels a row the capital, from 40 to 100, fills rows 0 to 5 above the
    // baseline. The descender, from 100 to 120, takes rows 6 and 7, and its left edge of 20 puts
    // it in column 2.
    const auto picture = textToRows(text, kDefaultCapRows, kDefaultThreshold);
    EXPECT_EQ(art(picture), (std::vector<std::string>{"#...", "#...", "#...", "#...", "#...",
                                                      "#...", "..#.", "..#."}));
}

TEST(TextToRows, SmallerCapitalsLeaveRowsAboveForAccents) {
    auto text = textRaster(20);
    text.capHeight = 40; // eight raster pixels a row now
    text.descent = 8;    // one row below, two above
    fill(text.coverage, 0, 60, 8, 100);
    fill(text.coverage, 8, 52, 16, 60); // an accent just above the capital
    // Five rows for 40 raster pixels makes eight a row. One row goes to the descent, so the
    // baseline lies under row 6: the capital takes rows 2 to 6 and the accent row 1. The width of
    // 20 / 8 = 2.5 becomes three columns.
    const auto picture = textToRows(text, 5, kDefaultThreshold);
    EXPECT_EQ(art(picture),
              (std::vector<std::string>{"...", ".#.", "#..", "#..", "#..", "#..", "#..", "..."}));
}

TEST(TextToRows, WidthFollowsTheTextUpTo1024Columns) {
    EXPECT_EQ(textToRows(textRaster(40), kDefaultCapRows, kDefaultThreshold).width(), 4);
    // 45 raster pixels make 4.5 columns, and the part column counts as a whole one.
    EXPECT_EQ(textToRows(textRaster(45), kDefaultCapRows, kDefaultThreshold).width(), 5);
    // Would be 2000 columns without the limit.
    EXPECT_EQ(textToRows(textRaster(20000), kDefaultCapRows, kDefaultThreshold).width(), 1024);
    EXPECT_EQ(textToRows(TextRaster{}, kDefaultCapRows, kDefaultThreshold).width(), 1)
        << "an empty text still makes a picture";
}

} // namespace
} // namespace lum::imageeditor

namespace lum::imageeditor {
namespace {

// A drag from (x0, y0) to (x1, y1) in view coordinates, the scale at which the image is shown, and
// the image area it should frame.
struct FrameCase {
    std::string name;
    double x0, y0, x1, y1, scale;
    Area area;
    int columns; // frameColumns(area, Fit::Scale)
};
LUM_TEST_NAMED_ROWS(FrameCase)

class FrameOfAnImage : public testing::TestWithParam<FrameCase> {};

// A 300 by 120 logo shown at half its size.
TEST_P(FrameOfAnImage, CoversWholePixelsWithinTheImage) {
    const FrameCase& c = GetParam();
    const Area area = frameArea(c.x0, c.y0, c.x1, c.y1, c.scale, 300, 120);
    EXPECT_EQ(area.left, c.area.left);
    EXPECT_EQ(area.top, c.area.top);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
    EXPECT_EQ(frameColumns(area, Fit::Scale), c.columns);
}

// View coordinates are divided by the scale, then the start is rounded down and the end up. For x
// from 10.2 to 10.7 at 0.5 that is 20.4 to 21.4, so pixels 20 and 21. The corners may come in
// either order. The last strip is 300 by 1, and its 2400 columns stop at 1024.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameOfAnImage,
    testing::Values(
        FrameCase{"whole view is the whole logo", 0, 0, 150, 60, 0.5, {0, 0, 300, 120}, 20},
        FrameCase{"word in the middle", 25, 20, 125, 40, 0.5, {50, 40, 200, 40}, 40},
        FrameCase{"dragged up and left", 125, 40, 25, 20, 0.5, {50, 40, 200, 40}, 40},
        FrameCase{
            "beyond the view stops at the edges", -10, -10, 400, 400, 0.5, {0, 0, 300, 120}, 20},
        FrameCase{"parts of pixels count whole", 10.2, 10.2, 10.7, 11.9, 0.5, {20, 20, 2, 4}, 4},
        FrameCase{"a click is one pixel", 30, 30, 30, 30, 0.5, {60, 60, 1, 1}, 8},
        FrameCase{
            "a click at the far edge stays inside", 150, 60, 150, 60, 0.5, {299, 119, 1, 1}, 8},
        FrameCase{"view larger than the logo", 0, 0, 60, 16, 2, {0, 0, 30, 8}, 30},
        FrameCase{"one row wide strip", 0, 10, 150, 10.1, 0.5, {0, 20, 300, 1}, 1024}),
    test::caseName);

TEST(FrameRows, ScaleBringsThePartToTheColumnsAsked) {
    // A black square in the right half of a white 32 by 16 image.
    GreyImage image(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            image.setLevel(x, y, 0);
    const auto right = shade(frameRows(image, {16, 0, 16, 16}, Fit::Scale, 8), Shading::Threshold,
                             kDefaultThreshold, false);
    EXPECT_EQ(litCount(right), 64) << "the framed half is all black";
    // Asked for 32 columns where keeping proportions would give 16: the height is halved while the
    // width stays, so the edge remains at column 16.
    const auto wide = shade(frameRows(image, {0, 0, 32, 16}, Fit::Scale, 32), Shading::Threshold,
                            kDefaultThreshold, false);
    ASSERT_EQ(wide.width(), 32) << "as wide as asked, proportions given up";
    EXPECT_EQ(art(wide)[0], "................################");
}

TEST(FrameRows, CropTakesTheMiddleRowsOfThePart) {
    // The columns asked for are 1, yet the crop stays as wide as its part, five pixels. The part
    // begins at column 2 and the crop at row 4, an even sum, so the first pixel is black and lit.
    const auto picture = shade(frameRows(checkerboard(20, 16, 1), {2, 0, 5, 16}, Fit::Crop, 1),
                               Shading::Threshold, kDefaultThreshold, false);
    EXPECT_EQ(art(picture)[0], "#.#.#") << "row 4, from column 2";
}

} // namespace
} // namespace lum::imageeditor
