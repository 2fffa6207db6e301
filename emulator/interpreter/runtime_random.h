#pragma once

#include <cstdint>

namespace lum::interpreter {

// The run-time library's pseudo-random generator that the sign's player
// uses: 15-bit results, state advanced as a 32-bit linear congruence. The
// emulator never seeds it, so it starts at 1.
class RuntimeRandom {
public:
    explicit RuntimeRandom(std::uint32_t seed = 1) : state_(seed) {}

    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_;
};

} // namespace lum::interpreter
