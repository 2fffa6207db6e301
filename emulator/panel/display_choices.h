#pragma once

#include "emulator/panel/led_raster.h"

// The display sizes the emulator offers, shared with every other view of
// the sign: widths of 8 to 664 columns in steps of 8, and pixel sizes listed
// as 1 to 7, standing for LEDs 2 to 8 pixels wide.
namespace lum::panel {

inline constexpr int kWidthStep = 8;
inline constexpr int kWidthChoices = LedRaster::kMaxColumns / kWidthStep;
inline constexpr int kPixelChoices = LedRaster::kMaxPixelSize - LedRaster::kMinPixelSize + 1;

constexpr int widthOfChoice(int index) {
    return kWidthStep * (index + 1);
}
// The LED side of the pixel size listed at `index` (listed as index + 1).
constexpr int pixelSizeOfChoice(int index) {
    return index + LedRaster::kMinPixelSize;
}

// The panel's picture for n columns of LEDs of side p: a margin of p all
// round, LEDs p + 1 apart, and room below the eighth row.
constexpr int panelWidth(int p, int n) {
    return (p + 1) * n + 2 * p;
}
constexpr int panelHeight(int p) {
    return 10 * p + 8;
}

} // namespace lum::panel
