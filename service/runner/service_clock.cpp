/*
 * Converts between the service's moments and local calendar time through the C library, dropping
 * fractions of a second.
 */
#include "service/runner/service_clock.h"

#include <cstdio>
#include <ctime>

namespace lum::service {

link::ClockTime LocalTimeOf(TimePoint t) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

TimePoint TimeOfLocal(const link::ClockTime& local) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value leaves it to mktime to find whether daylight saving time holds; 0 would
    // read a summer time as standard time.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string FormatLocal(TimePoint t) {
    const link::ClockTime c = LocalTimeOf(t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

} // namespace lum::service
