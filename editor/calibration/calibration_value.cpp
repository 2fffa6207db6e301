/*
 * Turns calibration texts into bytes and back, parsing by hand so that a stray character or an
 * out-of-range number gives 0 instead of an exception.
 */
#include "editor/calibration/calibration_value.h"

#include <cstdint>
#include <limits>

namespace lum::calibration {

std::uint8_t calibrationByte(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        at = 1;
    }
    if (at == text.size())
        return 0;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value cannot overflow. The extra 1 lets -2147483648 through;
        // its positive twin is refused below.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return 0;
    // The unsigned cast wraps negatives modulo 2^32: -300 gives 212.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

std::string calibrationText(std::uint8_t value) {
    return std::to_string(value);
}

} // namespace lum::calibration
