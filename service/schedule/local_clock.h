#pragma once

#include "service/schedule/local_moment.h"
#include "service/schedule/matcher.h"

#include <ctime>
#include <optional>
#include <vector>

// Local wall-clock time and absolute time (time_t), through the C library
// with the system's time zone (TZ respected; call tzset() after changing it).
//
// A schedule runs on local time, and daylight saving time makes that clock
// jump. The rule: the schedule sees its clock only go forward.
// - In the hour skipped in spring, nothing is: an entry that starts at 02:30
//   starts at 03:00, the first moment of the day's clock at or after 02:30;
//   an entry wholly inside the skipped hour does not play.
// - When the clock is put back in autumn, the hour repeated is played once:
//   during its second pass the schedule holds what played at the end of the
//   first pass, so nothing starts twice and what starts at 03:00 starts at
//   the second 03:00.
namespace lum::schedule {

// The local time of an instant, as the clock on the wall shows it.
LocalMoment wallClockAt(std::time_t instant);

// The moment the schedule sees at an instant: the wall clock, held still
// during the second pass of a repeated hour.
LocalMoment scheduleMomentAt(std::time_t instant);

// The first instant after `after` at which the schedule's moment is `moment`
// or later.
std::time_t instantOf(const LocalMoment& moment, std::time_t after);
// The first instant at all at which it is.
std::time_t instantOf(const LocalMoment& moment);

// The first instant after `now` and before `until` at which any sign's
// decision changes.
std::optional<std::time_t> nextChangeAt(const Matcher& matcher, std::time_t now, std::time_t until);

// What one sign plays from one instant to the next: `show` is kNoShow when
// nothing is scheduled (the sign keeps what it holds).
struct Span {
    std::time_t from = 0;
    std::time_t to = 0;
    std::size_t show = kNoShow;
};

// The work a plan may take by default, in steps of Matcher::decisionCost:
// well under a second, and far more than a schedule of people needs.
inline constexpr std::size_t kPlanWork = 200'000'000;

// Per sign, its spans from `from` to `until`, neighbours always different.
// Once the search has taken `maxWork` steps it stops at the last change
// found: every sign's spans then end there, before `until`.
std::vector<std::vector<Span>> plan(const Matcher& matcher, std::time_t from, std::time_t until,
                                    std::size_t maxWork = kPlanWork);

} // namespace lum::schedule
