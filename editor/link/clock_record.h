#pragma once

#include <array>
#include <cstdint>

// The date and time the clock transfer sets on the sign, and its six-byte
// record: year modulo 100, month, day, hour, minute, second, each a plain
// binary number.
namespace lum::link {

struct ClockTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const ClockTime&) const = default;
};

using ClockRecord = std::array<std::uint8_t, 6>;

ClockRecord MakeClockRecord(const ClockTime& time);

// The computer's local date and time, to the second.
ClockTime LocalClockNow();

// True for a real calendar date with a time of day in range.
bool IsValidClockTime(const ClockTime& time);

} // namespace lum::link
