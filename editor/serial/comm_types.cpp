/*
 * Translates the port's enumerations into numbers: bit rates, data bits, event mask bits and the
 * time one character takes on the line. The functions keep no state, but several depend on the
 * order of the enumerators.
 */
#include "editor/serial/comm_types.h"

#include <algorithm>
#include <array>

namespace lum::serial {

std::uint32_t BaudrateValue(TBaudrate rate) {
    // Indexed by the enumerator, so the order must match TBaudrate: br9600 is 6 and gives 9600. A
    // value past the end makes at() throw std::out_of_range.
    static constexpr std::array<std::uint32_t, 15> values{110,   300,   600,    1200,   2400,
                                                          4800,  9600,  14400,  19200,  38400,
                                                          56000, 57600, 115200, 128000, 256000};
    return values.at(static_cast<std::size_t>(rate));
}

int DatabitsValue(TDatabits bits) {
    return 4 + static_cast<int>(bits);
}

std::uint32_t EventMaskBit(TCommEventType type) {
    switch (type) {
    case TCommEventType::evBreak:
        return EV_BREAK;
    case TCommEventType::evCts:
        return EV_CTS;
    case TCommEventType::evDsr:
        return EV_DSR;
    case TCommEventType::evError:
        return EV_ERR;
    case TCommEventType::evRing:
        return EV_RING;
    case TCommEventType::evRlsd:
        return EV_RLSD;
    case TCommEventType::evRxChar:
        return EV_RXCHAR;
    case TCommEventType::evRxFlag:
        return EV_RXFLAG;
    case TCommEventType::evTxEmpty:
        return EV_TXEMPTY;
    }
    return 0;
}

std::uint32_t EventMask(TCommEventTypes types) {
    std::uint32_t mask = 0;
    // Relies on evTxEmpty being the last enumerator; one added after it would be left out.
    for (unsigned i = 0; i <= static_cast<unsigned>(TCommEventType::evTxEmpty); ++i) {
        const auto type = static_cast<TCommEventType>(i);
        if (types.contains(type))
            mask |= EventMaskBit(type);
    }
    return mask;
}

std::chrono::nanoseconds CharacterTime(const LineSettings& s, std::uint32_t bitsPerSecond) {
    double bits = 1.0 + DatabitsValue(s.databits);
    if (s.parity != TParity::paNone)
        bits += 1.0;
    bits += s.stopbits == TStopbits::sb10 ? 1.0 : s.stopbits == TStopbits::sb15 ? 1.5 : 2.0;
    // For da8, no parity and sb10, bits is 1 + 8 + 1 = 10, so 9600 bits per second gives 1041666
    // ns, the fraction cut off. A rate of 0 counts as 1 to avoid dividing by zero.
    return std::chrono::nanoseconds(
        static_cast<long long>(bits * 1e9 / static_cast<double>(std::max(bitsPerSecond, 1u))));
}

} // namespace lum::serial
