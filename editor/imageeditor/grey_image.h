#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A picture as grey levels, the form every way into an 8-row picture takes
// first: decoded images, text drawn by a font.
namespace lum::imageeditor {

// 0 is black, 255 white. Pixels outside the picture count as white, so that
// whatever lies beyond an image or a text stays unlit.
class GreyImage {
public:
    GreyImage() = default;
    GreyImage(int width, int height, std::uint8_t fill = 255);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t level(int x, int y) const {
        return levels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    void setLevel(int x, int y, std::uint8_t level) {
        levels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = level;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> levels_;
};

// Pixels as 8-bit red, green, blue and alpha, row after row, `stride` bytes
// apart, laid over white (a transparent background stays unlit) and turned
// into their brightness. Throws image::ImageError (NoPixels, TooLarge,
// Damaged) when the bytes cannot hold the size given.
GreyImage greyFromRgba(int width, int height, std::span<const std::uint8_t> rgba,
                       std::size_t stride);

// A rectangle of `source` (in source pixels, fractions allowed, parts beyond
// the picture white) brought to `width` by `height` pixels, each the average
// of the area it covers: smooth when shrinking a photograph thousands of
// pixels high, exact when the sizes match, blocky when growing.
struct Area {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
GreyImage resample(const GreyImage& source, Area area, int width, int height);

} // namespace lum::imageeditor
