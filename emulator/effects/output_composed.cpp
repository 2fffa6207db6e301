// Output effects 5, 6 and 9..18: the text is composed centred in B (blank
// around it), then a transition turns S into B step by step, each step shown
// with the speed the text leaves in force.
#include "emulator/effects/families.h"
#include "emulator/effects/text_columns.h"

#include <algorithm>

namespace lum::effects {

namespace {

using Buffer = std::span<std::uint8_t, interpreter::kMaxWidth>;

struct Composed {
    Buffer s;
    Buffer b;
    std::size_t w;
    std::uint8_t speed;
};

Composed compose(Machine& m) {
    const auto w = static_cast<std::size_t>(m.width());
    const Buffer b = m.compose();
    std::fill_n(b.begin(), w, std::uint8_t{0});
    placeCentred(m, b, false);
    return {m.screen(), b, w, m.state().speed};
}

std::uint8_t bits(std::uint8_t from, std::uint8_t to, std::uint8_t mask) {
    return static_cast<std::uint8_t>((from & ~mask) | (to & mask));
}

// Each step keeps the bits of S under `keep` and takes the rest from B.
void uncoverRows(Machine& m, std::uint8_t keep, bool downwards) {
    const Composed c = compose(m);
    for (int step = 0; step < 8; ++step) {
        for (std::size_t i = 0; i < c.w; ++i)
            c.s[i] = bits(c.b[i], c.s[i], keep);
        keep = static_cast<std::uint8_t>(downwards ? keep >> 1 : keep << 1);
        m.showFrame(c.speed);
    }
}

// Column i (or its mirror) takes B's bits from the top, one a step, starting
// at step i.
void ashIn(Machine& m, bool fromLeft) {
    const Composed c = compose(m);
    const auto w = static_cast<std::int64_t>(c.w);
    for (std::int64_t t = 0; t <= w + 6; ++t) {
        for (std::int64_t i = std::max<std::int64_t>(0, t - 7); i <= t && i < w; ++i) {
            const auto col = static_cast<std::size_t>(fromLeft ? i : w - 1 - i);
            c.s[col] = static_cast<std::uint8_t>((c.s[col] >> 1) | ((c.b[col] & 1) << 7));
            c.b[col] = static_cast<std::uint8_t>(c.b[col] >> 1);
        }
        m.showFrame(c.speed);
    }
}

} // namespace

void slideInDown(Machine& m) {
    const Composed c = compose(m);
    for (unsigned bit = 1; bit <= 0x80; bit <<= 1) {
        for (std::size_t i = 0; i < c.w; ++i)
            c.s[i] = static_cast<std::uint8_t>((c.s[i] >> 1) | ((c.b[i] & bit) ? 0x80 : 0));
        m.showFrame(c.speed);
    }
}

void slideInUp(Machine& m) {
    const Composed c = compose(m);
    for (unsigned bit = 0x80; bit != 0; bit >>= 1) {
        for (std::size_t i = 0; i < c.w; ++i)
            c.s[i] = static_cast<std::uint8_t>((c.s[i] << 1) | ((c.b[i] & bit) ? 1 : 0));
        m.showFrame(c.speed);
    }
}

void uncoverFromLeft(Machine& m) {
    const Composed c = compose(m);
    for (std::size_t i = 0; i < c.w; ++i) {
        c.s[i] = c.b[i];
        m.showFrame(c.speed);
    }
}

void uncoverFromRight(Machine& m) {
    const Composed c = compose(m);
    for (std::size_t i = c.w; i-- > 0;) {
        c.s[i] = c.b[i];
        m.showFrame(c.speed);
    }
}

void uncoverFromTop(Machine& m) {
    uncoverRows(m, 0x7F, true);
}

void uncoverFromBottom(Machine& m) {
    uncoverRows(m, 0xFE, false);
}

void uncoverByRandomDots(Machine& m) {
    const Composed c = compose(m);
    for (int step = 0; step < 8; ++step) {
        for (std::size_t i = 0; i < c.w; ++i) {
            const std::uint8_t keep = dissolveMask(m, step);
            c.s[i] = bits(c.b[i], c.s[i], keep);
        }
        m.showFrame(c.speed);
    }
}

void uncoverByRandomColumns(Machine& m) {
    const Composed c = compose(m);
    m.seedOrder(m.random());
    for (std::size_t n = 0; n < c.w; ++n) {
        const auto i = static_cast<std::size_t>(m.nextInOrder(static_cast<int>(c.w)));
        c.s[i] = c.b[i];
        m.showFrame(c.speed);
    }
}

void uncoverByRandomRows(Machine& m) {
    const Composed c = compose(m);
    m.seedOrder(m.random());
    for (int n = 0; n < 8; ++n) {
        const auto row = static_cast<std::uint8_t>(1u << m.nextInOrder(8));
        for (std::size_t i = 0; i < c.w; ++i)
            c.s[i] = bits(c.s[i], c.b[i], row);
        m.showFrame(c.speed);
    }
}

void ashInFromLeft(Machine& m) {
    ashIn(m, true);
}

void ashInFromRight(Machine& m) {
    ashIn(m, false);
}

// Column l of the n shown samples B at l * W / n, rounded to nearest; the
// scale and the product are single precision as on the sign.
void stretchFromCentre(Machine& m) {
    const Composed c = compose(m);
    const auto w = static_cast<int>(c.w);
    for (int n = 1; n <= w; ++n) {
        const float scale = static_cast<float>(w) / static_cast<float>(n);
        const int left = (w - n) / 2;
        std::fill_n(c.s.begin(), left, std::uint8_t{0});
        for (int l = 0; l < n; ++l) {
            const float product = static_cast<float>(l) * scale;
            const auto source = static_cast<int>(static_cast<double>(product) + 0.5);
            c.s[static_cast<std::size_t>(left + l)] =
                c.b[static_cast<std::size_t>(std::min(source, w - 1))];
        }
        std::fill(c.s.begin() + left + n, c.s.begin() + w, std::uint8_t{0});
        m.showFrame(c.speed);
    }
}

} // namespace lum::effects
