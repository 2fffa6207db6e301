/*
 * Checks the way from panel columns to picture files: the rectangle that changed, the colours and
 * their palette, and the sinks that write a GIF or numbered PNG files. The GIF tests drive the
 * sink by hand, in the order begin, frame, end, join the pieces it hands on and decode the result.
 * The PNG tests run a whole render of a small program and then look at what is in the folder.
 */
#include "tests/support/gif_decode.h"
#include "tests/support/test_files.h"
#include "tools/render/gif_sink.h"
#include "tools/render/png_frames_sink.h"
#include "tools/render/render.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lum;
using render::Rect;
using test::Decoded;
using test::decodeGif;

namespace {

// The worked example: effect 3 runs "Да" in, a pause of 1 s, clear effect 2
// shifts it out.
const std::vector<std::uint8_t> kWorkedExample = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                                                  0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};

// Makes a raster of w columns with LEDs p pixels wide, sized by panelWidth and panelHeight. It
// draws nothing: a test that wants its own pattern fills columns() and calls draw() itself.
panel::LedRaster raster(int w, int p) {
    panel::LedRaster r;
    r.setPixelSize(p);
    r.setColumnCount(w);
    r.createLeds();
    r.resize(render::panelWidth(p, w), render::panelHeight(p));
    return r;
}

} // namespace

TEST(ChangedRect, CoversTheLedsOfTheChangedColumnsAndRows) {
    const panel::LedRaster r = raster(16, 6);
    std::vector<std::uint8_t> before(16, 0), after(16, 0);
    EXPECT_TRUE(render::changedRect(r, before, after).empty());
    // The highest bit is row 0, so 0x40 is row 1 and 0x02 is row 6. Column 3 starts at x = 27 and
    // column 5 at 41, so the rectangle is 14 + 6 = 20 wide and takes in column 4, which did not
    // change.
    after[3] = 0x40; // column 3, row 1
    after[5] = 0x02; // column 5, row 6
    // Column x = P + 7 * i, row y = 7 * r + P, each LED P pixels wide.
    EXPECT_EQ(render::changedRect(r, before, after), (Rect{6 + 21, 7 + 6, 14 + 6, 35 + 6}));
}

// Upper and lower case digits may be mixed, but the hash is required and five or seven digits are
// refused.
TEST(ParseColor, TakesHashAndSixHexDigits) {
    EXPECT_EQ(render::parseColor("#1f2E3d"), (panel::Color{0x1F, 0x2E, 0x3D}));
    for (const char* bad : {"", "#", "1F2E3D", "#1F2E3", "#1F2E3D0", "#1G2E3D", "red"})
        EXPECT_FALSE(render::parseColor(bad)) << bad;
}

// The lit colour comes first in the arguments but last in the table: it is entry 2 of three, and
// entry 1 when it shares with the unlit colour. The background is entry 0.
TEST(Palette, SharesAnEntryBetweenEqualColours) {
    const render::Palette same({255, 0, 0}, {255, 0, 0}, {0, 0, 0});
    EXPECT_EQ(same.size(), 2);
    EXPECT_EQ(same.index(panel::Color{255, 0, 0}.pixel()), 1);
    EXPECT_EQ(same.index(panel::Color{0, 0, 0}.pixel()), 0);
    const render::Palette three({255, 0, 0}, {63, 0, 0}, {0, 0, 9});
    EXPECT_EQ(three.size(), 3);
    EXPECT_EQ(three.index(panel::Color{255, 0, 0}.pixel()), 2);
}

// A GIF delay is a 16-bit count of hundredths of a second, at most 65535, and 655,360 ms are 65536
// of them. Filling the field would leave a second frame of only 1; stopping at 65534 leaves 2.
TEST(GifSink, SplitsAPictureHeldLongerThanTheDelayFieldAllows) {
    const panel::LedRaster r = raster(8, 2);
    std::string bytes;
    render::GifSink sink([&](std::string_view piece) { bytes += piece; });
    sink.begin(r.image().width, r.image().height,
               render::Palette(panel::kDefaultLedOnColor, panel::kDefaultLedOffColor,
                               panel::kDefaultLedBackColor));
    sink.frame(r.image(), {0, 0, r.image().width, r.image().height}, 655'360);
    sink.end();
    const Decoded d = decodeGif(bytes);
    EXPECT_EQ(d.delaysCs, (std::vector<int>{65534, 2}));
}

// A render may show millions of frames: what the sink holds stays within a
// piece whatever their number, and the file is whole once the pieces are
// put together.
TEST(GifSink, HandsOnItsBytesWhileTheFramesAreMade) {
    panel::LedRaster r = raster(256, 4);
    std::string bytes;
    std::size_t largest = 0;
    render::GifSink sink([&](std::string_view piece) {
        bytes += piece;
        largest = std::max(largest, piece.size());
    });
    sink.begin(r.image().width, r.image().height,
               render::Palette(panel::kDefaultLedOnColor, panel::kDefaultLedOffColor,
                               panel::kDefaultLedBackColor));
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) {
        auto& columns = r.columns();
        // Gives every frame a different, uneven pattern, so that the frames do not compress to
        // almost nothing and the file grows past the four pieces required below.
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c] =
                static_cast<std::uint8_t>((c * 37 + static_cast<std::size_t>(i) * 101) ^ (c >> 3));
        r.draw();
        sink.frame(r.image(), {0, 0, r.image().width, r.image().height}, 20);
    }
    // Read before end(), which hands on whatever is still held and would hide bytes kept back
    // until then.
    const std::size_t handedBeforeTheEnd = bytes.size();
    sink.end();
    const std::size_t perFrame = bytes.size() / kFrames;
    // These two check the test's own ground: the file must span several pieces and a frame must be
    // small beside a piece, or the bounds below would say little.
    ASSERT_GE(bytes.size(), 4 * render::GifSink::kPieceBytes);
    ASSERT_LT(perFrame, render::GifSink::kPieceBytes / 4);
    // Before end() the sink may still hold one piece and about two frames, no more.
    EXPECT_GE(handedBeforeTheEnd + render::GifSink::kPieceBytes + 2 * perFrame, bytes.size());
    EXPECT_LE(largest, render::GifSink::kPieceBytes + 2 * perFrame);
    EXPECT_EQ(test::decodeGif(bytes).pictures.size(), static_cast<std::size_t>(kFrames));
}

TEST(PngFrames, WritesNumberedPicturesAndTheirDelays) {
    const test::TempDir dir;
    render::RenderSettings s;
    s.width = 16;
    s.pixelSizeEntry = 1;
    render::PngFramesSink sink(dir.path() / "frames");
    const auto result =
        render::render(interpreter::SimulatedHost::fixedProgram(kWorkedExample), s, sink);
    const std::string list = test::readFile(dir.path() / "frames" / "frames.txt");
    std::istringstream lines(list);
    std::string name;
    std::int64_t ms = 0, sum = 0;
    int n = 0;
    // Each line of frames.txt is a file name and its time in ms. Numbers start at 0 without gaps,
    // so n ends as the number of lines.
    while (lines >> name >> ms) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "frame%05d.png", n++);
        EXPECT_EQ(name, expected);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "frames" / name));
        EXPECT_GE(ms, 1);
        sum += ms;
    }
    EXPECT_EQ(n, result.framesWritten);
    // The delays must add up to the whole simulated time, so no time is lost between pictures.
    EXPECT_EQ(sum, result.simulatedMs);
    // Only the target is left, no working folder beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PngFrames, RefusesAFolderThatHoldsFilesAndLeavesNothingBehind) {
    const test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "frames");
    test::writeFile(dir.path() / "frames" / "keep.txt", "mine");
    render::PngFramesSink sink(dir.path() / "frames");
    EXPECT_THROW(render::render(interpreter::SimulatedHost::fixedProgram(kWorkedExample), {}, sink),
                 std::runtime_error);
    EXPECT_EQ(test::readFile(dir.path() / "frames" / "keep.txt"), "mine");
    // The one entry is the folder made above; a working folder left beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
