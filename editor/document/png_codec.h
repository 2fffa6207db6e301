#pragma once

#include "editor/bmp/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace lum::image {

// Any PNG file; transparent parts are laid over black (the dark LED).
// Throws ImageError naming what is wrong with the bytes.
Bitmap decodePng(std::span<const std::uint8_t> file);

// The width and height the header of a PNG file declares, read without
// decoding a pixel; nothing when the bytes hold no readable PNG header.
std::optional<DeclaredSize> declaredPngSize(std::span<const std::uint8_t> file);

} // namespace lum::image
