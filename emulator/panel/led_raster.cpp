#include "emulator/panel/led_raster.h"

#include <algorithm>
#include <cstring>

namespace lum::panel {

LedRaster::LedRaster() {
    createLeds();
}

void LedRaster::setPixelSize(int p) {
    pixelSize_ = std::clamp(p, kMinPixelSize, kMaxPixelSize);
}

void LedRaster::setColumnCount(int n) {
    columnCount_ = std::clamp(n, 0, kMaxColumns);
}

// The disc fills the P x P square edge to edge: a pixel belongs to it when
// its centre lies within the inscribed circle. Pen and brush share the LED
// colour, so the outline is part of the same disc. P = 2 gives a full 2 x 2
// dot.
void LedRaster::makeLed(Image& led, Color color) const {
    const int p = pixelSize_;
    led.width = p;
    led.height = p;
    led.pixels.assign(static_cast<std::size_t>(p * p), ledBack_.pixel());
    const double r = p / 2.0;
    for (int y = 0; y < p; ++y) {
        for (int x = 0; x < p; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                led.pixels[static_cast<std::size_t>(y * p + x)] = color.pixel();
        }
    }
}

void LedRaster::createLeds() {
    makeLed(lit_, ledOn_);
    makeLed(unlit_, ledOff_);
}

void LedRaster::resize(int width, int height) {
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.pixels.assign(static_cast<std::size_t>(image_.width) *
                             static_cast<std::size_t>(image_.height),
                         ledBack_.pixel());
}

int LedRaster::columnX(int i) const {
    const int pitch = pixelSize_ + 1;
    return (image_.width - pitch * columnCount_) / 2 + pitch * i;
}

void LedRaster::blit(const Image& led, int x, int y) {
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + led.width, image_.width);
    const int y0 = std::max(y, 0);
    const int y1 = std::min(y + led.height, image_.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto n = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int row = y0; row < y1; ++row) {
        std::memcpy(
            &image_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) +
                           static_cast<std::size_t>(x0)],
            &led.pixels[static_cast<std::size_t>(row - y) * static_cast<std::size_t>(led.width) +
                        static_cast<std::size_t>(x0 - x)],
            n);
    }
}

void LedRaster::draw() {
    // The LED pictures may lag behind a new pixel size until createLeds();
    // draw with what they are, as the LEDs on screen did.
    for (int i = 0; i < columnCount_; ++i) {
        const int x = columnX(i);
        const std::uint8_t column = columns_[static_cast<std::size_t>(i)];
        for (int r = 0; r < kRows; ++r)
            blit((column & (0x80 >> r)) != 0 ? lit_ : unlit_, x, rowY(r));
    }
}

} // namespace lum::panel
