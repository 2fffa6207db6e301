// Clear effects 14..16: pixels, columns or rows go out in random order.
#include "emulator/effects/families.h"
#include "emulator/effects/text_columns.h"

namespace lum::effects {

// Each column keeps a fresh random selection of its pixels; fewer are kept
// at every step and none at the eighth.
void randomDots(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    for (int step = 0; step < 8; ++step) {
        for (std::size_t i = 0; i < w; ++i)
            s[i] &= dissolveMask(m, step);
        m.showFrame(speed);
    }
}

void randomColumns(Machine& m) {
    const auto s = m.screen();
    const int w = m.width();
    const std::uint8_t speed = m.state().speed;
    m.seedOrder(m.random());
    for (int n = 0; n < w; ++n) {
        s[static_cast<std::size_t>(m.nextInOrder(w))] = 0;
        m.showFrame(speed);
    }
}

void randomRows(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::uint8_t speed = m.state().speed;
    m.seedOrder(m.random());
    for (int n = 0; n < 8; ++n) {
        const auto keep = static_cast<std::uint8_t>(~(1u << m.nextInOrder(8)));
        for (std::size_t i = 0; i < w; ++i)
            s[i] &= keep;
        m.showFrame(speed);
    }
}

} // namespace lum::effects
