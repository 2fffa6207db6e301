#include "editor/bmp/bmp_codec.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::image {
namespace {

// Builds BMP files field by field.
struct BmpBuilder {
    std::vector<std::uint8_t> bytes;

    void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

    // File header and a 40-byte info header; the data offset is patched by
    // pixels().
    BmpBuilder(std::int32_t w, std::int32_t h, unsigned bpp, unsigned compression = 0,
               unsigned colours = 0) {
        u8('B');
        u8('M');
        u32(0);
        u32(0);
        u32(0);
        u32(40);
        u32(static_cast<std::uint32_t>(w));
        u32(static_cast<std::uint32_t>(h));
        u16(1);
        u16(bpp);
        u32(compression);
        u32(0);
        u32(0);
        u32(0);
        u32(colours);
        u32(0);
    }
    void palette(std::initializer_list<Colour> colours) {
        for (Colour c : colours) {
            u8(blueOf(c));
            u8(greenOf(c));
            u8(redOf(c));
            u8(0);
        }
    }
    void pixels(std::initializer_list<unsigned> data) {
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[10 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
        for (unsigned b : data)
            u8(b);
    }
};

constexpr Colour R = kRed;
constexpr Colour K = kBlack;
constexpr Colour W = rgb(255, 255, 255);

std::vector<Colour> pixelsOf(const Bitmap& b) {
    std::vector<Colour> out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x)
            out.push_back(b.pixel(x, y));
    }
    return out;
}

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int width;
    int height;
    std::vector<Colour> pixels; // row by row from the top
};
LUM_TEST_NAMED_ROWS(DecodeCase)

// A 3 x 2 picture: top row R K W, bottom row W R K, in every form.
std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    const std::vector<Colour> expected = {R, K, W, W, R, K};
    {
        BmpBuilder b(3, 2, 24);
        b.pixels({0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0,    0,    0,    0, 0, 0,
                  0,    0,    0xFF, 0, 0, 0,    0xFF, 0xFF, 0xFF, 0, 0, 0});
        cases.push_back({"Bits24BottomUp", b.bytes, 3, 2, expected});
    }
    {
        BmpBuilder b(3, -2, 32);
        b.pixels({0,    0,    0xFF, 0, 0, 0, 0,    0, 0xFF, 0xFF, 0xFF, 0,
                  0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0,    0,    0,    0});
        cases.push_back({"Bits32TopDown", b.bytes, 3, 2, expected});
    }
    {
        BmpBuilder b(3, 2, 1);
        // A two-colour picture: red is entry 1.
        b.palette({K, R});
        b.pixels({0b01000000, 0, 0, 0, 0b10000000, 0, 0, 0});
        cases.push_back({"Bits1", b.bytes, 3, 2, {R, K, K, K, R, K}});
    }
    {
        BmpBuilder b(3, 2, 4, 0, 3);
        b.palette({K, R, W});
        b.pixels({0x21, 0x00, 0, 0, 0x10, 0x20, 0, 0});
        cases.push_back({"Bits4", b.bytes, 3, 2, expected});
    }
    {
        BmpBuilder b(3, 2, 8, 0, 3);
        b.palette({K, R, W});
        b.pixels({2, 1, 0, 0, 1, 0, 2, 0});
        cases.push_back({"Bits8", b.bytes, 3, 2, expected});
    }
    {
        BmpBuilder b(3, 2, 8, 1, 3);
        b.palette({K, R, W});
        // Bottom row: a run of one W, then an absolute run W R K (padded)
        // whose last pixel falls beyond the width; end of line; top row:
        // three one-pixel runs R K W; end of bitmap.
        b.pixels({1, 2, 0, 3, 2, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 1});
        cases.push_back({"Rle8", b.bytes, 3, 2, {R, K, W, W, W, R}});
    }
    {
        BmpBuilder b(3, 2, 4, 2, 3);
        b.palette({K, R, W});
        // Bottom row: 3 pixels alternating 2,1 -> W R W; end of line; top
        // row: absolute run of 3 nibbles 1 0 2; end of bitmap.
        b.pixels({3, 0x21, 0, 0, 0, 3, 0x10, 0x20, 0, 1});
        cases.push_back({"Rle4", b.bytes, 3, 2, {R, K, W, W, R, W}});
    }
    {
        BmpBuilder b(3, 2, 8, 1, 3);
        b.palette({K, R, W});
        // A delta skips to the top row's third pixel; skipped pixels keep
        // entry 0. No end-of-bitmap code: the data simply ends.
        b.pixels({0, 2, 2, 1, 1, 2});
        cases.push_back({"Rle8DeltaAndNoEndCode", b.bytes, 3, 2, {K, K, W, K, K, K}});
    }
    {
        BmpBuilder b(3, 2, 8, 1, 3);
        b.palette({K, R, W});
        // Runs of 255 pixels: the first fills the bottom row and goes on
        // beyond it, the second lies wholly beyond it; the top row's codes
        // still begin at its first pixel.
        b.pixels({255, 2, 255, 1, 0, 0, 2, 1, 255, 2, 0, 1});
        cases.push_back({"Rle8RunsPastTheRightEdge", b.bytes, 3, 2, {R, R, W, W, W, W}});
    }
    {
        BmpBuilder b(3, 2, 4, 2, 3);
        b.palette({K, R, W});
        // The nibbles of a run cut at the edge alternate from its start.
        b.pixels({255, 0x21, 0, 0, 5, 0x12, 0, 1});
        cases.push_back({"Rle4RunPastTheRightEdge", b.bytes, 3, 2, {R, W, R, W, R, W}});
    }
    {
        BmpBuilder b(1, 1, 32, 3);
        // Bit fields after the header: 5-6-5 layout in a 32-bit word.
        b.u32(0xF800);
        b.u32(0x07E0);
        b.u32(0x001F);
        b.pixels({0x00, 0xF8, 0, 0});
        cases.push_back({"Bits32BitFields", b.bytes, 1, 1, {R}});
    }
    {
        // The old 12-byte header with 3-byte palette entries.
        std::vector<std::uint8_t> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0,
                                       0,   12,  0, 0, 0, 1, 0, 1, 0, 1, 0,  1, 0};
        f.insert(f.end(), {0, 0, 0, 0, 0, 0xFF});
        f.insert(f.end(), {0x80, 0, 0, 0});
        cases.push_back({"CoreHeader", f, 1, 1, {R}});
    }
    return cases;
}

class BmpDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecode, GivesThePixels) {
    const Bitmap b = decodeBmp(GetParam().file);
    EXPECT_EQ(b.width(), GetParam().width);
    EXPECT_EQ(b.height(), GetParam().height);
    EXPECT_EQ(pixelsOf(b), GetParam().pixels);
}

TEST_P(BmpDecode, DeclaresTheSizeItDecodesTo) {
    EXPECT_EQ(declaredBmpSize(GetParam().file),
              (DeclaredSize{GetParam().width, GetParam().height}));
}

TEST(BmpDeclaredSize, IsReadWithoutThePixels) {
    BmpBuilder huge(100000, -100000, 1);
    EXPECT_EQ(declaredBmpSize(huge.bytes), (DeclaredSize{100000, 100000})) << "top-down";
    EXPECT_FALSE(declaredBmpSize(std::span(huge.bytes).first(25)));
    huge.bytes[0] = 'P';
    EXPECT_FALSE(declaredBmpSize(huge.bytes));
}

INSTANTIATE_TEST_SUITE_P(Forms, BmpDecode, ::testing::ValuesIn(decodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;
};
LUM_TEST_NAMED_ROWS(BadCase)

std::vector<BadCase> badCases() {
    std::vector<BadCase> cases;
    cases.push_back({"Empty", {}, "not a BMP file"});
    cases.push_back({"PngSignature",
                     {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                     "not a BMP file"});
    {
        BmpBuilder b(3, 2, 24);
        b.pixels({1, 2, 3});
        cases.push_back({"PixelsCutShort", b.bytes, "pixel data ends early"});
    }
    {
        BmpBuilder b(0, 2, 24);
        b.pixels({0});
        cases.push_back({"ZeroWidth", b.bytes, "width or height is 0"});
    }
    {
        BmpBuilder b(100000, 100000, 1);
        b.palette({K, R});
        b.pixels({0});
        cases.push_back({"HugeSize", b.bytes, "too large"});
    }
    {
        BmpBuilder b(1, 1, 16);
        b.pixels({0, 0, 0, 0});
        cases.push_back({"Bits16", b.bytes, "16 bits per pixel"});
    }
    {
        BmpBuilder b(2, 1, 8, 0, 2);
        b.palette({K, R});
        b.pixels({1, 7, 0, 0});
        cases.push_back({"IndexOutsidePalette", b.bytes, "outside the palette"});
    }
    {
        BmpBuilder b(4, 1, 8, 1, 2);
        b.palette({K, R});
        b.pixels({0, 4, 1});
        cases.push_back({"RleAbsoluteRunCut", b.bytes, "ends inside an absolute run"});
    }
    {
        BmpBuilder b(4, 1, 24, 1);
        b.pixels({0});
        cases.push_back({"RleWithWrongDepth", b.bytes, "RLE8 compression needs 8 bits"});
    }
    {
        BmpBuilder b(1, 1, 8, 0, 300);
        b.pixels({0});
        cases.push_back({"PaletteTooLarge", b.bytes, "palette of 300 colours"});
    }
    return cases;
}

class BmpRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpRefuses, WithAMessageSayingWhy) {
    try {
        decodeBmp(GetParam().file);
        FAIL() << "decoded";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BmpRefuses, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpWriter, FourBitFileReadsBackWithPaletteColours) {
    Bitmap b(13, 8);
    for (int x = 0; x < 13; ++x) {
        for (int y = 0; y < 8; ++y)
            b.setPixel(x, y, (x + y) % 3 == 0 ? kRed : kBlack);
    }
    b.setPixel(12, 7, rgb(250, 10, 5)); // near red
    const std::vector<std::uint8_t> file = encodeBmp4(b);
    EXPECT_EQ(file[28], 4);                        // bits per pixel
    EXPECT_EQ(file.size(), 14 + 40 + 64 + 8 * 8u); // 13 columns -> 8 bytes a row
    const Bitmap back = decodeBmp(file);
    Bitmap expected = b;
    expected.setPixel(12, 7, kRed);
    EXPECT_EQ(back, expected);
}

TEST(BmpWriter, PaletteHoldsPureRedAndBlack) {
    EXPECT_EQ(nearestPaletteColour(kRed), kRed);
    EXPECT_EQ(nearestPaletteColour(kBlack), kBlack);
    EXPECT_EQ(nearestPaletteColour(rgb(10, 10, 10)), kBlack);
}

} // namespace
} // namespace lum::image
