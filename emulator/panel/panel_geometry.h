#pragma once

#include "emulator/panel/display_choices.h"

// The pixel size entries as the emulator lists them and `lumtool render`
// takes them ("1".."7", default "5"), over the display choices that every
// view of the sign shares, so a GIF always matches the emulator.
namespace lum::panel {

inline constexpr int kMinPixelSizeEntry = 1;
inline constexpr int kMaxPixelSizeEntry = kPixelChoices;
inline constexpr int kDefaultPixelSizeEntry = 5;

// The LED side of an entry: the entry plus one.
constexpr int ledSide(int pixelSizeEntry) {
    return pixelSizeOfChoice(pixelSizeEntry - kMinPixelSizeEntry);
}

} // namespace lum::panel
