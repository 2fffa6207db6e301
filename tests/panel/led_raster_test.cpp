/*
 * Draws LED panels in memory and checks them pixel by pixel. sizedRaster() sets colours, LED size
 * and column count, builds the two LED images with createLeds() and sizes the panel. Tests then
 * fill columns(), one byte per column, call draw() and compare image() with the LED images and the
 * background. Further tests cover default colours, clamped settings, resizing, and panels narrower
 * than their LEDs.
 */
#include "emulator/panel/led_raster.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using lum::panel::Color;
using lum::panel::Image;
using lum::panel::LedRaster;

// The three colours differ from one another, so a pixel's value tells whether it belongs to a lit
// LED, an unlit one or the background.
constexpr Color kOn{200, 10, 20};
constexpr Color kOff{30, 40, 50};
constexpr Color kBack{1, 2, 3};

// A raster sized the way the window sizes its panel.
LedRaster sizedRaster(int p, int n, int extraWidth = 0) {
    LedRaster r;
    r.setLedOnColor(kOn);
    r.setLedOffColor(kOff);
    r.setLedBackColor(kBack);
    r.setPixelSize(p);
    r.setColumnCount(n);
    // The LED images are built once their colours and size are set; a later change of size needs
    // another createLeds() call, as the disc test makes.
    r.createLeds();
    // For P = 6 and N = 64 this gives 7 * 64 + 12 = 460 by 68 pixels. The 2 * P left over beside
    // the columns puts P on the left once they are centred.
    r.resize((p + 1) * n + 2 * p + extraWidth, 10 * p + 8);
    return r;
}

std::string picture(const Image& led) {
    std::string s;
    for (int y = 0; y < led.height; ++y) {
        for (int x = 0; x < led.width; ++x)
            s += led.at(x, y) == kBack.pixel() ? '.' : '#';
        s += '\n';
    }
    return s;
}

TEST(LedRaster, DefaultColours) {
    LedRaster r;
    EXPECT_EQ(r.ledOnColor(), (Color{255, 0, 0}));
    EXPECT_EQ(r.ledOffColor(), (Color{63, 0, 0}));
    EXPECT_EQ(r.ledBackColor(), (Color{0, 0, 0}));
    // A pixel holds opaque alpha in its top byte, with red in the byte below.
    EXPECT_EQ((Color{255, 0, 0}).pixel(), 0xFFFF0000u);
}

TEST(LedRaster, LedsAreDiscsOfTheirColour) {
    LedRaster r = sizedRaster(2, 8);
    // At two pixels the disc fills its whole square, so no background corners show and the unlit
    // image must be one colour throughout.
    EXPECT_EQ(picture(r.litLed()), "##\n##\n");
    for (std::uint32_t px : r.unlitLed().pixels)
        EXPECT_EQ(px, kOff.pixel());

    r.setPixelSize(8);
    r.createLeds();
    EXPECT_EQ(picture(r.litLed()), "..####..\n"
                                   ".######.\n"
                                   "########\n"
                                   "########\n"
                                   "########\n"
                                   "########\n"
                                   ".######.\n"
                                   "..####..\n");
    EXPECT_EQ(r.litLed().at(4, 4), kOn.pixel());
    EXPECT_EQ(r.unlitLed().at(4, 4), kOff.pixel());
}

struct Geometry {
    const char* name;
    int p;
    int n;
    int extraWidth; // panel wider than the window makes it: LEDs stay centred
};
LUM_TEST_NAMED_ROWS(Geometry)

class DrawGeometry : public testing::TestWithParam<Geometry> {};

// Every LED lands at x = (width - (P + 1) N) / 2 + (P + 1) i, y = (P + 1) r + P
// in the colour of its bit; everything between LEDs stays background.
TEST_P(DrawGeometry, LedsAtTheirPlaces) {
    const Geometry g = GetParam();
    LedRaster r = sizedRaster(g.p, g.n, g.extraWidth);
    for (int i = 0; i < g.n; ++i)
        r.columns()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xA5 ^ (i * 37));
    r.draw();

    const Image& img = r.image();
    const int pitch = g.p + 1;
    // Integer division drops the odd pixel: in OddExtraWidth the panel is 113 wide and the columns
    // take 96, so the left edge is 17 / 2 = 8.
    const int left = (img.width - pitch * g.n) / 2;
    // Marks the pixels inside the LED squares, corners included, so that the loop after the
    // drawing check can require background in the rest.
    std::vector<int> covered(img.pixels.size(), 0);
    for (int i = 0; i < g.n; ++i) {
        for (int row = 0; row < 8; ++row) {
            // The top row is the highest bit of the column's byte, and row 7 is the lowest.
            const bool lit = (r.columns()[static_cast<std::size_t>(i)] >> (7 - row)) & 1;
            const Image& led = lit ? r.litLed() : r.unlitLed();
            const int x = left + pitch * i;
            const int y = pitch * row + g.p;
            for (int dy = 0; dy < g.p; ++dy) {
                for (int dx = 0; dx < g.p; ++dx) {
                    ASSERT_EQ(img.at(x + dx, y + dy), led.at(dx, dy))
                        << "column " << i << " row " << row;
                    covered[static_cast<std::size_t>((y + dy) * img.width + x + dx)] = 1;
                }
            }
        }
    }
    for (std::size_t k = 0; k < img.pixels.size(); ++k) {
        if (!covered[k]) {
            ASSERT_EQ(img.pixels[k], kBack.pixel()) << "pixel " << k;
        }
    }
    // The window's margins: P on the left and top, P + 1 on the right and bottom.
    if (g.extraWidth == 0) {
        EXPECT_EQ(r.columnX(0), g.p);
        EXPECT_EQ(img.width - (r.columnX(g.n - 1) + g.p), g.p + 1);
        EXPECT_EQ(img.height - (r.rowY(7) + g.p), g.p + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawGeometry,
                         testing::Values(Geometry{"SmallestLeds", 2, 8, 0},
                                         Geometry{"Default", 6, 64, 0},
                                         Geometry{"Widest", 8, 664, 0},
                                         Geometry{"OddExtraWidth", 5, 16, 7},
                                         Geometry{"OneColumn", 3, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The width goes from 48 to 47 and back, with no draw() afterwards, so neither lit LEDs nor the
// earlier background colour may survive in the final picture.
TEST(LedRaster, ResizeFillsWithBackground) {
    LedRaster r = sizedRaster(4, 8);
    r.columns().fill(0xFF);
    r.draw();
    r.setLedBackColor(Color{9, 9, 9});
    r.resize(r.image().width - 1, r.image().height);
    r.resize(r.image().width + 1, r.image().height);
    for (std::uint32_t px : r.image().pixels)
        ASSERT_EQ(px, (Color{9, 9, 9}).pixel());
}

// A panel narrower than its LEDs (the centring offset turns negative) draws
// the part that fits and nothing outside the image.
TEST(LedRaster, NarrowImageClipsLeds) {
    LedRaster r = sizedRaster(8, 664);
    r.resize(100, 10);
    r.columns().fill(0xFF);
    r.draw();
    EXPECT_LT(r.columnX(0), 0);
    int lit = 0;
    for (std::uint32_t px : r.image().pixels)
        lit += px == kOn.pixel();
    EXPECT_GT(lit, 0);

    // An empty image has no pixel to write to, so draw() must cope with a panel of no size.
    r.resize(0, 0);
    r.draw();
    EXPECT_TRUE(r.image().pixels.empty());
}

TEST(LedRaster, ColumnsBeyondTheCountAreNotDrawn) {
    LedRaster r = sizedRaster(3, 8);
    r.columns().fill(0xFF);
    // The bytes past column 3 still hold 0xFF; the lower count alone must keep them off the panel.
    r.setColumnCount(4);
    r.resize(r.image().width, r.image().height);
    r.draw();
    int lit = 0;
    for (std::uint32_t px : r.image().pixels)
        lit += px == kOn.pixel();
    // Counting lit pixels in the LED image itself keeps the expected total independent of the
    // disc's shape.
    int perLed = 0;
    for (std::uint32_t px : r.litLed().pixels)
        perLed += px == kOn.pixel();
    EXPECT_EQ(lit, 4 * 8 * perLed);
}

TEST(LedRaster, SettingsAreClamped) {
    LedRaster r;
    r.setPixelSize(1);
    EXPECT_EQ(r.pixelSize(), 2);
    // A setter that merely ignored bad values would still report 2 here, so the 8 shows that a
    // value moves to the nearer limit.
    r.setPixelSize(20);
    EXPECT_EQ(r.pixelSize(), 8);
    r.setColumnCount(1000);
    EXPECT_EQ(r.columnCount(), 664);
}

} // namespace
