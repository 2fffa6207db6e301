// Clear effects 17..22: pixels fall, and columns drop out one after another
// (ash: downwards over 8 frames; lightning: away from the middle row over 4).
#include "emulator/effects/families.h"

#include <algorithm>

namespace lum::effects {

namespace {

// One step of falling for a column: false when it has settled. The lowest
// gap with lit pixels above it closes by one row.
bool fallOneRow(std::uint8_t& b) {
    if ((b & 1) == 0) {
        b = static_cast<std::uint8_t>(b >> 1);
        return true;
    }
    for (int k = 1; k <= 6; ++k) {
        const unsigned below = (1u << k) - 1;
        if ((b & (1u << k)) == 0 && (b >> (k + 1)) != 0) {
            b = static_cast<std::uint8_t>((b & below) | ((b >> 1) & ~below));
            return true;
        }
    }
    return false;
}

// Step t changes the `span` columns from t - span + 1 to t (or their
// mirrors), so each column changes over `span` frames, starting one frame
// after its neighbour.
template <typename Change>
void staggered(Machine& m, std::int64_t span, bool fromLeft, Change change) {
    const auto s = m.screen();
    const std::int64_t w = m.width();
    const std::uint8_t speed = m.state().speed;
    for (std::int64_t t = 0; t <= w + span - 2; ++t) {
        for (std::int64_t i = std::max<std::int64_t>(0, t - span + 1); i <= t && i < w; ++i) {
            auto& b = s[static_cast<std::size_t>(fromLeft ? i : w - 1 - i)];
            b = static_cast<std::uint8_t>(change(b));
        }
        m.showFrame(speed);
    }
}

std::uint8_t dropOneRow(std::uint8_t b) {
    return static_cast<std::uint8_t>(b >> 1);
}

} // namespace

void dotsFall(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    for (;;) {
        bool changed = false;
        for (std::size_t i = 0; i < w; ++i) {
            if (s[i] != 0 && fallOneRow(s[i]))
                changed = true;
        }
        if (!changed)
            return;
        m.showFrame(speed);
    }
}

void ashOutFromLeft(Machine& m) {
    staggered(m, 8, true, dropOneRow);
}

void ashOutFromRight(Machine& m) {
    staggered(m, 8, false, dropOneRow);
}

void lightningFromLeft(Machine& m) {
    staggered(m, 4, true, splitRows);
}

void lightningFromRight(Machine& m) {
    staggered(m, 4, false, splitRows);
}

} // namespace lum::effects
