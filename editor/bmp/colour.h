#pragma once

#include <cstdint>

// Colour values as the editor keeps them: 0x00BBGGRR, red in the lowest byte.
namespace lum::image {

using Colour = std::uint32_t;

inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kBlack = 0x000000;
// No colour: a transparent text background.
inline constexpr Colour kNoColour = 0x1FFFFFFF;

constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Colour{r} | (Colour{g} << 8) | (Colour{b} << 16);
}
constexpr std::uint8_t redOf(Colour c) {
    return c & 0xFF;
}
constexpr std::uint8_t greenOf(Colour c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t blueOf(Colour c) {
    return (c >> 16) & 0xFF;
}

} // namespace lum::image
