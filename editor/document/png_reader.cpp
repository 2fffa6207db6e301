/*
 * Decodes PNG bytes in memory to a Bitmap, or reads just the declared size, through libpng's
 * simplified interface. Both functions begin a read, which parses the header; decodePng checks the
 * size it gives before allocating room for pixels, and declaredPngSize stops there. A read that
 * has begun but is not finished must be released with png_image_free.
 */
#include "editor/document/png_codec.h"

#include <png.h>
#include <string>
#include <vector>

namespace lum::image {

Bitmap decodePng(std::span<const std::uint8_t> file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The simplified interface reports errors through image.message and never
    // jumps across our frames.
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
        throw ImageError(std::string("PNG: ") + image.message);
    // Widened first: 65536 x 65536 would wrap to 0 in 32 bits and pass the size check.
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    if (image.width == 0 || image.height == 0) {
        png_image_free(&image);
        throw ImageError("PNG: width or height is 0");
    }
    if (pixels > kMaxPixels) {
        png_image_free(&image);
        throw ImageError("PNG: picture too large (" + std::to_string(image.width) + " x " +
                             std::to_string(image.height) + " pixels)",
                         ImageProblem::TooLarge);
    }
    image.format = PNG_FORMAT_RGB;
    // The zeros matter: with no background colour given, libpng lays transparent pixels over what
    // the buffer already holds, here black.
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw ImageError("PNG: " + message);
    }
    Bitmap out(static_cast<int>(image.width), static_cast<int>(image.height));
    // Row stride 0 means rows packed without padding, so one index runs through the whole buffer,
    // 3 bytes a pixel.
    std::size_t at = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x, at += 3)
            out.setPixel(x, y, rgb(buffer[at], buffer[at + 1], buffer[at + 2]));
    }
    return out;
}

std::optional<DeclaredSize> declaredPngSize(std::span<const std::uint8_t> file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
        return std::nullopt;
    const DeclaredSize size{image.width, image.height};
    png_image_free(&image);
    return size;
}

} // namespace lum::image
