#include "service/schedule/local_clock.h"

#include "common/datetime/day_count.h"

#include <algorithm>

namespace lum::schedule {

namespace {

constexpr std::time_t kDay = kSecondsPerDay;

std::tm localTm(std::time_t instant) {
    std::tm tm{};
    if (localtime_r(&instant, &tm) == nullptr) {
        // Beyond what the C library can tell: read as UTC.
        const std::int64_t day = instant >= 0 ? instant / kDay : (instant - kDay + 1) / kDay;
        const datetime::Date date = datetime::dateOfDay(day);
        const std::int64_t second = instant - day * kDay;
        tm.tm_year = date.year - 1900;
        tm.tm_mon = date.month - 1;
        tm.tm_mday = date.day;
        tm.tm_hour = static_cast<int>(second / 3600);
        tm.tm_min = static_cast<int>(second / 60 % 60);
        tm.tm_sec = static_cast<int>(second % 60);
    }
    return tm;
}

long utcOffset(std::time_t instant) {
    return localTm(instant).tm_gmtoff;
}

} // namespace

LocalMoment wallClockAt(std::time_t instant) {
    const std::tm tm = localTm(instant);
    const datetime::Date date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    // A leap second is the last second of its minute.
    return {datetime::dayNumber(date),
            tm.tm_hour * 3600 + tm.tm_min * 60 + std::min(tm.tm_sec, 59)};
}

LocalMoment scheduleMomentAt(std::time_t instant) {
    const long offset = utcOffset(instant);
    const long dayBefore = utcOffset(instant - kDay);
    if (dayBefore <= offset)
        return wallClockAt(instant);
    // The clock was put back within the last day (once a day at most, as
    // every zone does): find the first instant of the new offset.
    std::time_t lo = instant - kDay; // old offset
    std::time_t hi = instant;        // new offset
    while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        (utcOffset(mid) == dayBefore ? lo : hi) = mid;
    }
    const std::time_t repeated = dayBefore - offset;
    if (instant - hi < repeated)
        return wallClockAt(hi - 1); // the second pass: the end of the first
    return wallClockAt(instant);
}

namespace {

// The C library's reading of a wall-clock time, a guess to start from.
std::time_t guessInstant(const LocalMoment& moment, std::time_t near) {
    const datetime::DateTime value = dateTimeOf(moment);
    std::tm tm{};
    tm.tm_year = value.date.year - 1900;
    tm.tm_mon = value.date.month - 1;
    tm.tm_mday = value.date.day;
    tm.tm_hour = value.time.hour;
    tm.tm_min = value.time.minute;
    tm.tm_sec = value.time.second;
    tm.tm_isdst = -1;
    const std::time_t guess = mktime(&tm);
    if (guess == static_cast<std::time_t>(-1))
        return moment.day * kDay + moment.second - utcOffset(near);
    return guess;
}

} // namespace

std::time_t instantOf(const LocalMoment& moment, std::time_t after) {
    std::time_t lo = after; // the schedule's moment there is before `moment`, or it is `after`
    if (scheduleMomentAt(lo + 1) >= moment)
        return lo + 1;
    std::time_t hi = std::max(guessInstant(moment, after), lo + 1);
    while (scheduleMomentAt(hi) < moment)
        hi += kDay;
    // The schedule's moment only goes forward: the first instant that
    // reaches `moment` lies in (lo, hi].
    while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        (scheduleMomentAt(mid) >= moment ? hi : lo) = mid;
    }
    return hi;
}

std::time_t instantOf(const LocalMoment& moment) {
    // No zone's clock is two days off the guess.
    return instantOf(moment, guessInstant(moment, 0) - 2 * kDay);
}

std::optional<std::time_t> nextChangeAt(const Matcher& matcher, std::time_t now,
                                        std::time_t until) {
    LocalMoment moment = scheduleMomentAt(now);
    const Decision decision = matcher.decide(moment);
    const std::int64_t lastDay = wallClockAt(until).day + 1;
    std::time_t at = now;
    for (;;) {
        const auto change = matcher.nextChange(moment, lastDay);
        if (!change)
            return std::nullopt;
        at = instantOf(*change, at);
        if (at >= until)
            return std::nullopt;
        // A change in the skipped hour of spring comes at its end, where it
        // may have been overtaken by another.
        moment = scheduleMomentAt(at);
        if (matcher.decide(moment) != decision)
            return at;
    }
}

std::vector<std::vector<Span>> plan(const Matcher& matcher, std::time_t from, std::time_t until,
                                    std::size_t maxWork) {
    std::vector<std::vector<Span>> spans(matcher.signCount());
    if (until <= from)
        return spans;
    Decision decision = matcher.decide(scheduleMomentAt(from));
    for (std::size_t sign = 0; sign < spans.size(); ++sign)
        spans[sign].push_back({from, until, decision[sign]});
    std::time_t at = from;
    // Each change takes a few whole decisions: the search's start, the
    // check of the change, the decision here.
    const std::size_t stepWork = 4 * matcher.decisionCost();
    std::size_t work = 0;
    while (const auto change = nextChangeAt(matcher, at, until)) {
        work += stepWork;
        if (work > maxWork) {
            for (auto& sign : spans) {
                if (sign.size() > 1 && sign.back().from == at)
                    sign.pop_back();
                sign.back().to = at;
            }
            break;
        }
        at = *change;
        const Decision next = matcher.decide(scheduleMomentAt(at));
        for (std::size_t sign = 0; sign < spans.size(); ++sign) {
            if (next[sign] == decision[sign])
                continue;
            spans[sign].back().to = at;
            spans[sign].push_back({at, until, next[sign]});
        }
        decision = next;
    }
    return spans;
}

} // namespace lum::schedule
