// Clear effects that change the whole picture in one step: 0, 1, 23, 26, 27.
// Those that show it show it at once, at speed 19.
#include "emulator/effects/families.h"

#include <algorithm>

namespace lum::effects {

namespace {

std::span<std::uint8_t> shown(Machine& m) {
    return m.screen().first(static_cast<std::size_t>(m.width()));
}

} // namespace

void clearBuffer(Machine& m) {
    std::ranges::fill(shown(m), std::uint8_t{0});
}

void clearShown(Machine& m) {
    clearBuffer(m);
    m.showFrame(19);
}

void negative(Machine& m) {
    for (auto& b : shown(m))
        b = static_cast<std::uint8_t>(~b);
    m.showFrame(19);
}

void mirrorHorizontally(Machine& m) {
    std::ranges::reverse(shown(m));
    m.showFrame(19);
}

void mirrorVertically(Machine& m) {
    for (auto& b : shown(m)) {
        std::uint8_t r = 0;
        for (int bit = 0; bit < 8; ++bit)
            r = static_cast<std::uint8_t>(r | (((b >> bit) & 1) << (7 - bit)));
        b = r;
    }
    m.showFrame(19);
}

} // namespace lum::effects
