/*
 * Turns RGBA bytes into grey levels and rescales any rectangle of a grey picture by averaging
 * areas. greyFromRgba checks the sizes before it reads a pixel, then lays each pixel over white.
 * resample works in two passes, first shrinking or stretching the height, then the width, and in
 * both asks spanOf which source lines an output line covers and by how much. Whatever falls
 * outside the source is counted as white in both passes.
 */
#include "editor/imageeditor/grey_image.h"

#include "editor/bmp/bitmap.h"

#include <algorithm>
#include <cmath>

namespace lum::imageeditor {
namespace {

constexpr double kWhite = 255.0;

// The share of each source line in one output line: the lines that
// [from, to) touches, with the length of their overlap.
struct Span {
    // The source line that weights[0] belongs to; each further weight belongs to the next line. It
    // has no meaning when weights is empty.
    int first = 0;
    std::vector<double> weights;
    double outside = 0; // the length lying beyond the picture, counted white
};

Span spanOf(double from, double to, int size) {
    Span span;
    const int first = static_cast<int>(std::floor(from));
    const int last = static_cast<int>(std::ceil(to)); // exclusive
    span.first = std::max(first, 0);
    for (int i = first; i < last; ++i) {
        const double overlap = std::min(to, i + 1.0) - std::max(from, double(i));
        if (overlap <= 0)
            continue;
        if (i < 0 || i >= size)
            span.outside += overlap;
        else
            span.weights.push_back(overlap);
    }
    return span;
}

// Clamped before the cast, which would otherwise wrap a value beyond 0 to 255.
std::uint8_t toLevel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// levels_ is sized from the clamped members, not the arguments, which relies on width_ and height_
// being declared before it.
GreyImage::GreyImage(int width, int height, std::uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      levels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

GreyImage greyFromRgba(int width, int height, std::span<const std::uint8_t> rgba,
                       std::size_t stride) {
    if (width <= 0 || height <= 0)
        throw image::ImageError("image without pixels", image::ImageProblem::NoPixels);
    // Multiplied in 64 bits, since the product of two ints can overflow an int.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
        image::kMaxPixels * 2)
        throw image::ImageError("image too large", image::DeclaredSize{width, height});
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The last row need not be padded to the full stride: 2 by 3 pixels with a stride of 12 need
    // 12 * 2 + 8 = 32 bytes.
    if (stride < rowBytes || rgba.size() < stride * static_cast<std::size_t>(height - 1) + rowBytes)
        throw image::ImageError("pixels shorter than the image's size");
    GreyImage grey(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgba.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x, p += 4) {
            // Rec. 601 brightness, then the pixel's opacity laid over white.
            const int brightness = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
            const int alpha = p[3];
            // Adding 127 rounds the division by 255. Black at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127, and alpha 0 gives 255 whatever the colour.
            grey.setLevel(
                x, y,
                static_cast<std::uint8_t>((brightness * alpha + 255 * (255 - alpha) + 127) / 255));
        }
    }
    return grey;
}

GreyImage resample(const GreyImage& source, Area area, int width, int height) {
    if (width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0)
        return {};
    const double stepX = area.width / width;
    const double stepY = area.height / height;

    // Rows first: `height` lines as wide as the source, then the columns of
    // those, so that each source pixel is read once.
    std::vector<double> rows(static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(std::max(source.width(), 1)));
    // A source without rows or columns has everything in `outside`, so the result is plain white.
    for (int r = 0; r < height; ++r) {
        const Span span = spanOf(area.top + r * stepY, area.top + (r + 1) * stepY, source.height());
        double* out = rows.data() + static_cast<std::size_t>(r) * source.width();
        for (int x = 0; x < source.width(); ++x) {
            double sum = span.outside * kWhite;
            for (std::size_t i = 0; i < span.weights.size(); ++i)
                sum += span.weights[i] * source.level(x, span.first + static_cast<int>(i));
            // The span is stepY long, so this is the average. It stays a double so that rounding
            // to a level happens once, after the second pass.
            out[x] = sum / stepY;
        }
    }

    GreyImage result(width, height);
    for (int c = 0; c < width; ++c) {
        const Span span =
            spanOf(area.left + c * stepX, area.left + (c + 1) * stepX, source.width());
        for (int r = 0; r < height; ++r) {
            const double* line = rows.data() + static_cast<std::size_t>(r) * source.width();
            double sum = span.outside * kWhite;
            for (std::size_t i = 0; i < span.weights.size(); ++i)
                sum += span.weights[i] * line[span.first + static_cast<int>(i)];
            result.setLevel(c, r, toLevel(sum / stepX));
        }
    }
    return result;
}

} // namespace lum::imageeditor
