/*
 * Builds a filled picture, checking the size before any memory is taken.
 */
#include "editor/bmp/bitmap.h"

#include <string>

namespace lum::image {

Bitmap::Bitmap(int width, int height, Colour fill) : width_(width), height_(height) {
    // The sign test comes first, because a negative int cast to unsigned 64 bits turns huge. A
    // zero side passes.
    if (width < 0 || height < 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
        throw ImageError("picture too large (" + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels)",
                         DeclaredSize{width, height});
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

} // namespace lum::image
