#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// BMP files that claim more than a pictogram holds, for the gallery's tests
// and benchmark: written byte by byte, so that no reader of ours makes them.
namespace lum::test {

namespace detail {
inline void le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// File header, 40-byte info header and a black-and-red palette of two.
inline std::string header(std::int32_t width, std::int32_t height, unsigned bitsPerPixel,
                          unsigned compression) {
    std::string out = "BM";
    le(out, 0, 4);
    le(out, 0, 4);
    le(out, 14 + 40 + 8, 4); // the pixels follow the palette
    le(out, 40, 4);
    le(out, static_cast<std::uint32_t>(width), 4);
    le(out, static_cast<std::uint32_t>(height), 4);
    le(out, 1, 2);
    le(out, bitsPerPixel, 2);
    le(out, compression, 4);
    le(out, 0, 4);
    le(out, 0, 4);
    le(out, 0, 4);
    le(out, 2, 4);
    le(out, 0, 4);
    le(out, 0x00000000, 4); // black
    le(out, 0x00FF0000, 4); // red: blue, green, red, 0
    return out;
}
} // namespace detail

// A file of a few dozen bytes that declares `width` by `height` pixels: 8 bits
// a pixel, RLE8, ending at once; a decoder makes the whole picture black.
inline std::string bmpDeclaring(std::int32_t width, std::int32_t height) {
    return detail::header(width, height, 8, 1) + std::string("\x00\x01", 2);
}

// A 1-bit file with every pixel stored: 4096 by 4096 takes 2 MiB.
inline std::string oneBitBmp(std::int32_t width, std::int32_t height) {
    const auto stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    return detail::header(width, height, 1, 0) +
           std::string(stride * static_cast<std::size_t>(height), '\x55');
}

} // namespace lum::test
