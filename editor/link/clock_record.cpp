/*
 * Converts between the computer's clock, a ClockTime and the six-byte record, and checks a
 * ClockTime's ranges. MakeClockRecord does no checking itself.
 */
#include "editor/link/clock_record.h"

#include <chrono>
#include <ctime>

namespace lum::link {

ClockRecord MakeClockRecord(const ClockTime& t) {
    // Adding 100 before the second modulo keeps a negative year in 0 to 99: 2024 gives 24, -1
    // gives 99.
    const int year = ((t.year % 100) + 100) % 100;
    return {static_cast<std::uint8_t>(year),     static_cast<std::uint8_t>(t.month),
            static_cast<std::uint8_t>(t.day),    static_cast<std::uint8_t>(t.hour),
            static_cast<std::uint8_t>(t.minute), static_cast<std::uint8_t>(t.second)};
}

ClockTime LocalClockNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own struct, so calls from different threads share no result
    // buffer.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool IsValidClockTime(const ClockTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    // date.ok() knows month lengths and leap years: 29 February passes for 2024 but not for 2023.
    return t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           date.ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

} // namespace lum::link
