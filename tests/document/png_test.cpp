/*
 * Decodes PNG files that libpng writes in memory from RGBA pixels, then checks the resulting
 * colours and the refusal of incomplete files.
 */
#include "editor/document/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

namespace lum::image {
namespace {

std::vector<std::uint8_t> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call just reports the size needed. The second call writes the file and
    // updates the size, to which the vector is then cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr), 0);
    out.resize(size);
    return out;
}

TEST(Png, DecodesPixelsAndLaysTransparencyOverBlack) {
    // The third pixel is white with alpha 0, so it must come out black.
    const auto file = encodePng(3, 1, {255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0});
    const Bitmap b = decodePng(file);
    ASSERT_EQ(b.width(), 3);
    ASSERT_EQ(b.height(), 1);
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), kBlack);
    EXPECT_EQ(b.pixel(2, 0), kBlack);
}

TEST(Png, BrokenFilesAreRefused) {
    auto file = encodePng(2, 2, std::vector<std::uint8_t>(16, 255));
    EXPECT_THROW(decodePng({}), ImageError);
    // Twenty bytes end inside the header chunk. Dropping the last twenty instead removes the
    // 12-byte end chunk and damages the image data before it.
    EXPECT_THROW(decodePng(std::span(file).first(20)), ImageError);
    EXPECT_THROW(decodePng(std::span(file).first(file.size() - 20)), ImageError);
}

} // namespace
} // namespace lum::image
