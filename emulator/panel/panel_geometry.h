#pragma once

// The size of the LED panel in the emulator window, which the pictures of
// `lumtool render` copy pixel for pixel: both ask here, so a GIF always
// matches the emulator.
namespace lum::panel {

// The emulator's pixel size list: entries "1".."7", default "5"; the LED
// side is the entry plus one.
inline constexpr int MIN_PIXEL_SIZE_ENTRY = 1;
inline constexpr int MAX_PIXEL_SIZE_ENTRY = 7;
inline constexpr int DEFAULT_PIXEL_SIZE_ENTRY = 5;
constexpr int ledSide(int pixelSizeEntry) {
    return pixelSizeEntry + 1;
}

// The panel's size for W columns of LEDs of side P: LEDs P + 1 apart, a
// margin of P at each end, and ten LED sides plus 8 pixels in height.
constexpr int panelWidth(int ledSide, int columns) {
    return (ledSide + 1) * columns + 2 * ledSide;
}
constexpr int panelHeight(int ledSide) {
    return 10 * ledSide + 8;
}

} // namespace lum::panel
