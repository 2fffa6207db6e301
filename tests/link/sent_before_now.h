#pragma once

#include "tests/support/pty_pair.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <unistd.h>
#include <vector>

// "Nothing more arrives", seen without waiting for time to pass.
namespace lum::test {

// A byte that none of the transfers these tests make holds.
inline constexpr std::uint8_t kLineMarker = 0xA5;

// Everything the device end of `pty` sent before this call, once all of it
// has reached the far end. The test writes a marker from the device end; the
// line keeps its bytes in order, so whatever went before comes before the
// marker, and a transfer that should not have run shows up in front of it.
inline std::vector<std::uint8_t> SentBeforeNow(const PtyPair& pty, FarEndReader& far) {
    const std::uint8_t marker = kLineMarker;
    if (write(pty.DeviceFd(), &marker, 1) != 1)
        throw std::runtime_error("cannot write the marker to the device end");
    std::vector<std::uint8_t> got;
    for (;;) {
        const auto at = std::find(got.begin(), got.end(), kLineMarker);
        if (at != got.end()) {
            got.erase(at, got.end());
            return got;
        }
        std::vector<std::uint8_t> more = far.WaitFor(got.size() + 1, std::chrono::seconds(30));
        if (more.size() == got.size())
            throw std::runtime_error("the marker did not reach the far end");
        got = std::move(more);
    }
}

} // namespace lum::test
