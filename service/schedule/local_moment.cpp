/*
 * Converts between calendar date-times and a day number with a second of that day, and shifts such
 * moments; no time zone enters into it.
 */
#include "service/schedule/local_moment.h"

#include "common/datetime/day_count.h"

namespace lum::schedule {

LocalMoment localMoment(const datetime::DateTime& value) {
    return {datetime::dayNumber(value.date),
            value.time.hour * 3600 + value.time.minute * 60 + value.time.second};
}

datetime::DateTime dateTimeOf(const LocalMoment& moment) {
    return {datetime::dateOfDay(moment.day),
            {moment.second / 3600, moment.second / 60 % 60, moment.second % 60}};
}

LocalMoment later(const LocalMoment& moment, std::int64_t seconds) {
    const std::int64_t total = moment.day * kSecondsPerDay + moment.second + seconds;
    std::int64_t day = total / kSecondsPerDay;
    std::int64_t second = total % kSecondsPerDay;
    // Division truncates toward zero: a total of -1 gives day 0, second -1, which becomes day -1,
    // second 86399.
    if (second < 0) {
        second += kSecondsPerDay;
        --day;
    }
    return {day, static_cast<int>(second)};
}

} // namespace lum::schedule
