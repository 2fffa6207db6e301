// Clear effects 2..9: the picture shifts out column by column or row by row.
#include "emulator/effects/families.h"

#include <cstring>

namespace lum::effects {

namespace {

// Runs `step` on the screen `count` times, showing each step.
template <typename Step> void repeatShown(Machine& m, std::size_t count, Step step) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    for (std::size_t n = 0; n < count; ++n) {
        step(s.data(), w);
        m.showFrame(speed);
    }
}

template <typename Transform> void eachColumn(Machine& m, std::size_t count, Transform f) {
    repeatShown(m, count, [&](std::uint8_t* s, std::size_t w) {
        for (std::size_t i = 0; i < w; ++i)
            s[i] = static_cast<std::uint8_t>(f(s[i]));
    });
}

} // namespace

void shiftOutLeft(Machine& m) {
    repeatShown(m, static_cast<std::size_t>(m.width()), [](std::uint8_t* s, std::size_t w) {
        std::memmove(s, s + 1, w - 1);
        s[w - 1] = 0;
    });
}

void shiftOutRight(Machine& m) {
    repeatShown(m, static_cast<std::size_t>(m.width()), [](std::uint8_t* s, std::size_t w) {
        std::memmove(s + 1, s, w - 1);
        s[0] = 0;
    });
}

void shiftOutUp(Machine& m) {
    eachColumn(m, 8, [](std::uint8_t b) { return b << 1; });
}

void shiftOutDown(Machine& m) {
    eachColumn(m, 8, [](std::uint8_t b) { return b >> 1; });
}

// The left half moves right and the right half left; the columns beside the
// centre are lost.
void shiftToCentre(Machine& m) {
    const auto w = static_cast<std::size_t>(m.width());
    const std::size_t h = w / 2;
    repeatShown(m, w - h, [h](std::uint8_t* s, std::size_t w) {
        std::memmove(s + 1, s, h - 1);
        s[0] = 0;
        std::memmove(s + h, s + h + 1, w - 1 - h);
        s[w - 1] = 0;
    });
}

void shiftFromCentre(Machine& m) {
    const auto w = static_cast<std::size_t>(m.width());
    const std::size_t h = w / 2;
    repeatShown(m, w - h, [h](std::uint8_t* s, std::size_t w) {
        std::memmove(s, s + 1, h - 1);
        s[h - 1] = 0;
        std::memmove(s + h + 1, s + h, w - 1 - h);
        s[h] = 0;
    });
}

// The upper four rows move down, the lower four up; pixels reaching the
// middle line vanish.
void shiftToMiddleRow(Machine& m) {
    eachColumn(m, 4, [](std::uint8_t b) { return ((b << 1) & 0x0F) | ((b >> 1) & 0xF0); });
}

void shiftFromMiddleRow(Machine& m) {
    eachColumn(m, 4, splitRows);
}

} // namespace lum::effects
