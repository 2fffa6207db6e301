#pragma once

#include "editor/bmp/bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Windows BMP files: the image editor stores its pictures in them and source
// documents embed them. Reads 1, 4, 8, 24 and 32 bits per pixel, uncompressed,
// RLE4, RLE8 and 32-bit bit fields, bottom-up and top-down; writes 4 bits per
// pixel with the 16-colour palette below.
namespace lum::image {

// Throws ImageError naming what is wrong with the bytes.
Bitmap decodeBmp(std::span<const std::uint8_t> file);

// The width and height the header of a BMP file declares, read from its first
// 26 bytes; nothing when they hold no BMP header. Whatever it declares, the
// file may still fail to decode.
std::optional<DeclaredSize> declaredBmpSize(std::span<const std::uint8_t> file);

// The standard 16-colour palette; pure red and pure black are exact entries.
const std::array<Colour, 16>& sixteenColourPalette();
// The palette entry nearest to c (exact entries map to themselves).
Colour nearestPaletteColour(Colour c);

// A 4-bit BMP file of the bitmap, bottom-up, every pixel mapped to its
// nearest palette entry. Throws ImageError for an empty bitmap.
std::vector<std::uint8_t> encodeBmp4(const Bitmap& bitmap);

} // namespace lum::image
