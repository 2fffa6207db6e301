#pragma once

#include "editor/document/colour.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A picture as pixels: (0, 0) is the top-left pixel, every pixel an RGB
// colour (0x00BBGGRR). Any transparency of the source file is dropped.
namespace lum::image {

// A picture file that cannot be decoded or encoded; the message says what is
// wrong with it (the caller adds the file name).
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoders refuse pictures with more pixels than this, so that a small file
// claiming a huge size cannot exhaust memory.
inline constexpr std::uint64_t kMaxPixels = 16u * 1024 * 1024;

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Colour pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Colour c) { pixels_[index(x, y)] = c; }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

} // namespace lum::image
