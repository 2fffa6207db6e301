#pragma once

#include "common/datetime/date_time.h"

#include <cstdint>

// Dates as a count of days, for stepping from one day to the next and for
// the day of the week: the proleptic Gregorian calendar, day 0 is 1970-01-01.
namespace lum::datetime {

std::int64_t dayNumber(const Date& date);
Date dateOfDay(std::int64_t day);
// 0 Monday .. 6 Sunday.
int weekdayOfDay(std::int64_t day);

} // namespace lum::datetime
