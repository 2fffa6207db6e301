#include "editor/imageeditor/eight_rows.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A decoded image of any size and pixels, with any options, comes down to 8
// rows of lit and unlit pixels, 1 to 1024 wide; so does a text raster with
// any metrics. The first bytes choose the size, the options and the metrics;
// the rest are the RGBA pixels, which may fall short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::imageeditor;
    if (size < 8)
        return 0;
    const int width = 1 + data[0] + 256 * (data[1] & 0x0F);
    const int height = 1 + data[2] + 256 * (data[3] & 0x0F);
    RowsOptions options;
    options.fit = data[4] & 1 ? Fit::Crop : Fit::Scale;
    options.shading = data[4] & 2 ? Shading::Dither : Shading::Threshold;
    options.invert = data[4] & 4;
    options.threshold = data[5] + (data[4] & 8 ? 1 : 0);
    const std::span<const std::uint8_t> pixels(data + 8, size - 8);
    GreyImage grey;
    try {
        grey = greyFromRgba(width, height, pixels, static_cast<std::size_t>(width) * 4);
    } catch (const lum::image::ImageError&) {
        return 0;
    }
    const auto check = [](const lum::image::Bitmap& b) {
        if (b.height() != 8 || b.width() < 1 || b.width() > 1024)
            __builtin_trap();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.pixel(x, y) != lum::image::kRed && b.pixel(x, y) != lum::image::kBlack)
                    __builtin_trap();
    };
    const auto picture = imageToRows(grey, options);
    check(picture);
    if (options.fit == Fit::Scale && picture.width() != scaledWidth(width, height))
        __builtin_trap();

    TextRaster text;
    text.coverage = grey;
    text.baseline = static_cast<double>(static_cast<std::int8_t>(data[6])) * height / 64.0;
    text.capHeight = data[7] / 4.0;
    text.descent = data[5] / 8.0;
    check(textToRows(text, data[4] >> 4, options.threshold));
    return 0;
}
