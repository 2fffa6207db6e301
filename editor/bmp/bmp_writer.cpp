/*
 * Writes a Bitmap as an uncompressed 4-bit BMP: two headers, the 16-entry palette, then the rows
 * from the bottom up. The palette written and the indices in the rows come from the same table, so
 * its order can change without the two drifting apart. Pixels go through nearestIndex, which loses
 * any colour outside the table.
 */
#include "editor/bmp/bmp_codec.h"

#include <limits>

namespace lum::image {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Squared distance over the three channels, at most 3 * 255 * 255 = 195075. The strict comparison
// gives a tie to the lower index: (64, 0, 0) is equally far from entries 0 and 1 and becomes
// black.
unsigned nearestIndex(Colour c) {
    const auto& palette = sixteenColourPalette();
    unsigned best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned i = 0; i < palette.size(); ++i) {
        const int dr = redOf(c) - redOf(palette[i]);
        const int dg = greenOf(c) - greenOf(palette[i]);
        const int db = blueOf(c) - blueOf(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

const std::array<Colour, 16>& sixteenColourPalette() {
    static const std::array<Colour, 16> palette = {
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
    };
    return palette;
}

Colour nearestPaletteColour(Colour c) {
    return sixteenColourPalette()[nearestIndex(c)];
}

std::vector<std::uint8_t> encodeBmp4(const Bitmap& bitmap) {
    if (bitmap.empty())
        throw ImageError("BMP: cannot write a picture with no pixels");
    const auto w = static_cast<std::uint32_t>(bitmap.width());
    const auto h = static_cast<std::uint32_t>(bitmap.height());
    // Five pixels are 20 bits, padded to a 4-byte row.
    const std::uint32_t stride = ((w * 4 + 31) / 32) * 4;
    // File header, info header and palette: 118 bytes.
    const std::uint32_t dataOffset = 14 + 40 + 16 * 4;
    const std::uint32_t imageSize = stride * h;

    std::vector<std::uint8_t> out;
    out.reserve(dataOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, dataOffset + imageSize);
    put32(out, 0);
    put32(out, dataOffset);
    put32(out, 40);
    put32(out, w);
    // A positive height declares bottom-up rows, matching the loop below.
    put32(out, h);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // uncompressed
    put32(out, imageSize);
    put32(out, 3780); // 96 dots per inch
    put32(out, 3780);
    put32(out, 16);
    put32(out, 0);
    for (Colour c : sixteenColourPalette()) {
        // Palette entries are stored blue first, with a zero fourth byte.
        out.push_back(blueOf(c));
        out.push_back(greenOf(c));
        out.push_back(redOf(c));
        out.push_back(0);
    }
    for (std::uint32_t r = 0; r < h; ++r) {
        const int y = static_cast<int>(h - 1 - r);
        // Starting from zeros lets the two pixels of a byte be ORed in and leaves the padding
        // zero.
        std::vector<std::uint8_t> row(stride, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            const unsigned index = nearestIndex(bitmap.pixel(static_cast<int>(x), y));
            row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace lum::image
