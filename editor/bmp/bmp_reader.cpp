/*
 * Turns the bytes of a BMP file into a Bitmap. decodeBmp reads the header, then the palette, and
 * hands both to one of two pixel decoders chosen by the compression field. That order matters: the
 * later steps rely on the depth, compression and pixel limit that readHeader has checked, and test
 * only their own byte ranges. Multi-byte values are little-endian and read through Bytes, whose
 * getters check nothing, so a has() test must come before them. Faults found on the way leave as
 * ImageError through fail.
 */
#include "editor/bmp/bmp_codec.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace lum::image {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

[[noreturn]] void fail(const std::string& what, ImageProblem problem = ImageProblem::Damaged) {
    throw ImageError("BMP: " + what, problem);
}

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    // Subtracts rather than adding offset and count, so large values from the file cannot wrap
    // round; the first test keeps the subtraction from going below zero.
    bool has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::uint8_t u8(std::size_t at) const { return data_[at]; }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    // The bytes are widened to unsigned 32 bits before the shift, since a promoted int would
    // overflow on a top byte of 128 or more.
    std::uint32_t u32(std::size_t at) const {
        return std::uint32_t{data_[at]} | (std::uint32_t{data_[at + 1]} << 8) |
               (std::uint32_t{data_[at + 2]} << 16) | (std::uint32_t{data_[at + 3]} << 24);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }

private:
    std::span<const std::uint8_t> data_;
};

struct Header {
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;
    // 64 bits hold the signed and the unsigned fields alike and let the lowest 32-bit height be
    // negated exactly.
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: top-down
    int bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t coloursUsed = 0;
    // The defaults serve uncompressed 32-bit pixels; bit fields overwrite them.
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF}; // red, green, blue
};

// The width and height fields, at the same place in every header: 16 bits
// unsigned in the old core header, 32 bits signed in the others. Needs the
// first 26 bytes.
void readDimensions(const Bytes& in, bool core, Header& h) {
    if (core) {
        h.width = in.u16(18);
        h.height = in.u16(20);
    } else {
        h.width = in.i32(18);
        h.height = in.i32(22);
    }
}

// Reads in widening steps: 18 bytes for signature, data offset and header size, then the whole
// header once its size is known, then any masks. The result has a positive width, a nonzero
// height, at most kMaxPixels pixels and a compression that fits its depth.
Header readHeader(const Bytes& in) {
    if (!in.has(0, 18) || in.u8(0) != 'B' || in.u8(1) != 'M')
        fail("not a BMP file (no \"BM\" signature)", ImageProblem::NotBmp);
    Header h;
    h.dataOffset = in.u32(10);
    h.headerSize = in.u32(14);
    const bool core = h.headerSize == 12;
    if (!core && h.headerSize != 40 && h.headerSize != 52 && h.headerSize != 56 &&
        h.headerSize != 108 && h.headerSize != 124) {
        fail("unsupported header size " + std::to_string(h.headerSize));
    }
    if (!in.has(14, h.headerSize))
        fail("file ends inside the header");
    int planes = 0;
    readDimensions(in, core, h);
    if (core) {
        planes = in.u16(22);
        h.bitsPerPixel = in.u16(24);
    } else {
        planes = in.u16(26);
        h.bitsPerPixel = in.u16(28);
        // The core header has neither field, so its pictures stay uncompressed with a full-size
        // palette.
        h.compression = in.u32(30);
        h.coloursUsed = in.u32(46);
    }
    if (planes != 1)
        fail("plane count " + std::to_string(planes) + " (must be 1)");
    if (h.width <= 0 || h.height == 0)
        fail("width or height is 0 or negative");
    const int bpp = h.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        fail(std::to_string(bpp) + " bits per pixel are not supported", ImageProblem::Unsupported);
    switch (h.compression) {
    case kBiRgb:
        break;
    case kBiRle8:
        if (bpp != 8)
            fail("RLE8 compression needs 8 bits per pixel");
        break;
    case kBiRle4:
        if (bpp != 4)
            fail("RLE4 compression needs 4 bits per pixel");
        break;
    case kBiBitfields:
        if (bpp != 32)
            fail("bit fields are supported with 32 bits per pixel only", ImageProblem::Unsupported);
        // The masks follow a 40-byte header, or are part of a larger one.
        if (!in.has(54, 12))
            fail("file ends inside the colour masks");
        for (int i = 0; i < 3; ++i)
            h.masks[i] = in.u32(54 + 4 * static_cast<std::size_t>(i));
        // maskedComponent looks for the lowest set bit and divides by the field, so an empty mask
        // must stop here.
        for (std::uint32_t m : h.masks) {
            if (m == 0)
                fail("a colour mask is empty");
        }
        break;
    default:
        fail("compression type " + std::to_string(h.compression) + " is not supported",
             ImageProblem::Unsupported);
    }
    // The product stays below 2^62, as both sides come from 32-bit fields. Passing the limit also
    // means that both sides fit an int in decodeBmp.
    const std::uint64_t absHeight = h.height < 0 ? -h.height : h.height;
    if (static_cast<std::uint64_t>(h.width) * absHeight > kMaxPixels) {
        fail("picture too large (" + std::to_string(h.width) + " x " + std::to_string(absHeight) +
                 " pixels)",
             ImageProblem::TooLarge);
    }
    if (h.dataOffset >= in.size())
        fail("pixel data offset lies beyond the end of the file");
    return h;
}

// Deeper pictures hold their colours directly and get an empty palette. A colour count of 0 stands
// for the full 2, 16 or 256 entries.
std::vector<Colour> readPalette(const Bytes& in, const Header& h) {
    if (h.bitsPerPixel > 8)
        return {};
    const std::uint32_t maxEntries = 1u << h.bitsPerPixel;
    const std::uint32_t count = h.coloursUsed == 0 ? maxEntries : h.coloursUsed;
    if (count > maxEntries)
        fail("palette of " + std::to_string(count) + " colours for " +
             std::to_string(h.bitsPerPixel) + " bits per pixel");
    const std::size_t entrySize = h.headerSize == 12 ? 3 : 4;
    std::size_t at = 14 + h.headerSize;
    if (h.compression == kBiBitfields && h.headerSize == 40)
        at += 12;
    // Sixteen 4-byte entries after a 40-byte header run from 54 to 118, so the pixel data may
    // start at 118 or later.
    if (!in.has(at, std::uint64_t{count} * entrySize) || at + count * entrySize > h.dataOffset)
        fail("palette does not fit before the pixel data");
    std::vector<Colour> palette(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = at + i * entrySize;
        palette[i] = rgb(in.u8(e + 2), in.u8(e + 1), in.u8(e));
    }
    return palette;
}

// A palette may be shorter than the depth allows: with 10 colours at 4 bits, indices 10 to 15 fail
// here.
Colour paletteColour(const std::vector<Colour>& palette, unsigned index) {
    if (index >= palette.size())
        fail("pixel index " + std::to_string(index) + " lies outside the palette of " +
             std::to_string(palette.size()) + " colours");
    return palette[index];
}

// Scales a masked field to 0..255, rounded. Mask 0x7C00 gives shift 10 and field 31, so a value of
// 16 becomes (16 * 255 + 15) / 31 = 132. Wide masks need the 64-bit product.
std::uint8_t maskedComponent(std::uint32_t value, std::uint32_t mask) {
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint32_t field = mask >> shift;
    const std::uint64_t v = (value & mask) >> shift;
    return static_cast<std::uint8_t>((v * 255 + field / 2) / field);
}

// Row r of the file (0 = first stored row) to picture row y.
int pictureRow(const Header& h, int fileRow, int height) {
    return h.height < 0 ? fileRow : height - 1 - fileRow;
}

void decodeUncompressed(const Bytes& in, const Header& h, const std::vector<Colour>& palette,
                        Bitmap& out) {
    const int w = out.width();
    const int height = out.height();
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes for the 15 used.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(w) * h.bitsPerPixel + 31) / 32) * 4;
    // One test covers all rows, the padding of the last included, so the loop reads without
    // further range checks.
    if (!in.has(h.dataOffset, stride * static_cast<std::uint64_t>(height)))
        fail("pixel data ends early (needs " + std::to_string(stride * height) + " bytes)");
    for (int r = 0; r < height; ++r) {
        const std::size_t row = h.dataOffset + static_cast<std::size_t>(r) * stride;
        const int y = pictureRow(h, r, height);
        for (int x = 0; x < w; ++x) {
            Colour c = kBlack;
            const auto ux = static_cast<std::size_t>(x);
            switch (h.bitsPerPixel) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
                c = paletteColour(palette, (in.u8(row + ux / 8) >> (7 - ux % 8)) & 1);
                break;
            case 4:
                c = paletteColour(palette, (in.u8(row + ux / 2) >> (ux % 2 == 0 ? 4 : 0)) & 0xF);
                break;
            case 8:
                c = paletteColour(palette, in.u8(row + ux));
                break;
            case 24:
                c = rgb(in.u8(row + 3 * ux + 2), in.u8(row + 3 * ux + 1), in.u8(row + 3 * ux));
                break;
            default: {
                const std::uint32_t v = in.u32(row + 4 * ux);
                c = rgb(maskedComponent(v, h.masks[0]), maskedComponent(v, h.masks[1]),
                        maskedComponent(v, h.masks[2]));
            }
            }
            out.setPixel(x, y, c);
        }
    }
}

// RLE4 and RLE8. Pixels that a delta or an early end of line skips keep
// palette entry 0, as Windows shows them.
void decodeRle(const Bytes& in, const Header& h, const std::vector<Colour>& palette, Bitmap& out) {
    const bool four = h.compression == kBiRle4;
    const int w = out.width();
    const int height = out.height();
    const Colour background = paletteColour(palette, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, background);
    }
    std::size_t at = h.dataOffset;
    // Deltas may move far beyond the picture in a hostile file; 64 bits keep
    // the arithmetic exact however many there are.
    std::int64_t x = 0;
    std::int64_t r = 0; // file row
    // Puts a run of `count` pixels, pixel i of palette entry `index(i)`, and
    // moves past it. Only the pixels inside the row are visited: a 2-byte
    // code stands for up to 255 pixels, and a hostile file spends millions
    // of codes beyond the picture's right edge.
    auto put = [&](unsigned count, auto index) {
        // With w = 10 and x = 8, a run of 5 draws 2 pixels and leaves x at 13; nothing wraps to
        // the next row. Past the edge w - x is negative and clamps to 0. Indices outside the row
        // are not looked up, so a bad one there raises no error.
        const std::int64_t inside = std::clamp<std::int64_t>(w - x, 0, count);
        const int y = pictureRow(h, static_cast<int>(r), height);
        for (std::int64_t i = 0; i < inside; ++i)
            out.setPixel(static_cast<int>(x + i), y,
                         paletteColour(palette, index(static_cast<unsigned>(i))));
        x += count;
    };
    // r is below height whenever put runs, which keeps its cast and the picture row in range. A
    // delta or line end that reaches height ends decoding, whatever bytes follow.
    while (r < height) {
        if (!in.has(at, 2)) {
            if (at == in.size())
                return; // no end-of-bitmap code: the rows so far are the picture
            fail("RLE data ends inside a code");
        }
        const unsigned count = in.u8(at);
        const unsigned value = in.u8(at + 1);
        at += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of the byte: count 5 with 0x12 gives 1, 2, 1,
            // 2, 1.
            put(count, [&](unsigned i) {
                return four ? ((i % 2 == 0) ? value >> 4 : value & 0xF) : value;
            });
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++r;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            if (!in.has(at, 2))
                fail("RLE data ends inside a delta");
            x += in.u8(at);
            r += in.u8(at + 1);
            at += 2;
            break;
        default: { // absolute run of `value` pixels, padded to 16 bits
            // Five 4-bit pixels take 3 bytes, padded to 4.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (!in.has(at, padded))
                fail("RLE data ends inside an absolute run");
            // The lambda reads from the current `at`, which may therefore move only after put
            // returns, and by the padded size even when the row's edge cuts pixels off.
            put(value, [&](unsigned i) {
                const unsigned b = in.u8(at + (four ? i / 2 : i));
                return four ? ((i % 2 == 0) ? b >> 4 : b & 0xF) : b;
            });
            at += padded;
        }
        }
    }
}

} // namespace

Bitmap decodeBmp(std::span<const std::uint8_t> file) {
    const Bytes in(file);
    const Header h = readHeader(in);
    const std::vector<Colour> palette = readPalette(in, h);
    const int height = static_cast<int>(h.height < 0 ? -h.height : h.height);
    Bitmap out(static_cast<int>(h.width), height);
    if (h.compression == kBiRle4 || h.compression == kBiRle8)
        decodeRle(in, h, palette, out);
    else
        decodeUncompressed(in, h, palette, out);
    return out;
}

std::optional<DeclaredSize> declaredBmpSize(std::span<const std::uint8_t> file) {
    const Bytes in(file);
    // Tests only length and signature, so zero sizes and ones above kMaxPixels come back too. The
    // 26 bytes end just after a 32-bit height at 22.
    if (!in.has(0, 26) || in.u8(0) != 'B' || in.u8(1) != 'M')
        return std::nullopt;
    Header h;
    readDimensions(in, in.u32(14) == 12, h);
    return DeclaredSize{h.width, h.height < 0 ? -h.height : h.height};
}

} // namespace lum::image
