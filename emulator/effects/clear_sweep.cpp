// Clear effects 10..13, 24 and 25: a column or a row of the picture changes
// per frame, sweeping across it.
#include "emulator/effects/families.h"

namespace lum::effects {

namespace {

// Changes column j, then shows, for j in the order given.
template <typename Change> void sweepColumns(Machine& m, bool fromLeft, Change change) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    for (std::size_t j = 0; j < w; ++j) {
        auto& b = s[fromLeft ? j : w - 1 - j];
        b = static_cast<std::uint8_t>(change(b));
        m.showFrame(speed);
    }
}

// Clears bit (7 - step) or bit step of every column, then shows.
void sweepRows(Machine& m, bool fromTop) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    for (int step = 0; step < 8; ++step) {
        const auto keep = static_cast<std::uint8_t>(~(1u << (fromTop ? 7 - step : step)));
        for (std::size_t i = 0; i < w; ++i)
            s[i] &= keep;
        m.showFrame(speed);
    }
}

} // namespace

void wipeFromRight(Machine& m) {
    sweepColumns(m, false, [](std::uint8_t) { return 0; });
}

void wipeFromLeft(Machine& m) {
    sweepColumns(m, true, [](std::uint8_t) { return 0; });
}

void wipeFromTop(Machine& m) {
    sweepRows(m, true);
}

void wipeFromBottom(Machine& m) {
    sweepRows(m, false);
}

void negativeFromLeft(Machine& m) {
    sweepColumns(m, true, [](std::uint8_t b) { return ~b; });
}

void negativeFromRight(Machine& m) {
    sweepColumns(m, false, [](std::uint8_t b) { return ~b; });
}

} // namespace lum::effects
