#pragma once

#include "common/datetime/date_time.h"

#include <compare>
#include <cstdint>

// A moment of local wall-clock time: a day and a second of it. Schedules are
// written in it; the matcher decides on it.
namespace lum::schedule {

inline constexpr int kSecondsPerDay = 86400;

struct LocalMoment {
    std::int64_t day = 0; // datetime::dayNumber
    int second = 0;       // 0 .. 86399
    auto operator<=>(const LocalMoment&) const = default;
};

LocalMoment localMoment(const datetime::DateTime& value);
datetime::DateTime dateTimeOf(const LocalMoment& moment);
// The moment `seconds` later (or earlier when negative).
LocalMoment later(const LocalMoment& moment, std::int64_t seconds);

} // namespace lum::schedule
