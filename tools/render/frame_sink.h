#pragma once

#include "emulator/panel/led_raster.h"

#include <array>
#include <cstdint>

// Where the frames of a render go: a GIF, a folder of PNG pictures. The
// renderer hands every frame as the rasteriser drew it, with the rectangle
// that changed since the frame before and how long it is shown.
namespace lum::render {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The three colours of the panel as palette entries; every pixel of a frame
// is one of them.
class Palette {
public:
    Palette(panel::Color lit, panel::Color unlit, panel::Color back);

    // Entries in use, 1 to 3 (equal colours share one entry).
    int size() const { return size_; }
    const std::array<panel::Color, 3>& colors() const { return colors_; }

    // The entry of a pixel value (0xFFRRGGBB) of the panel's image.
    std::uint8_t index(std::uint32_t pixel) const {
        return pixel == pixels_[0] ? 0 : pixel == pixels_[1] ? indexOf1_ : indexOf2_;
    }

private:
    std::array<panel::Color, 3> colors_{};
    std::array<std::uint32_t, 3> pixels_{}; // back, unlit, lit as given
    std::uint8_t indexOf1_ = 0;
    std::uint8_t indexOf2_ = 0;
    int size_ = 0;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;

    // How the sink's delays are counted (see FrameTimeline::Rules).
    virtual int quantumMs() const = 0;
    virtual int minimumUnits() const = 0;

    virtual void begin(int width, int height, const Palette& palette) = 0;
    // `changed` covers every pixel that differs from the frame before (the
    // whole image for the first frame).
    virtual void frame(const panel::Image& image, Rect changed, std::int64_t delayMs) = 0;
    virtual void end() = 0;
};

} // namespace lum::render
