/*
 * Hands a RecoverySchedule changes, finished copies and saves at made-up times and checks when it
 * asks for the next copy. Times count from a default time point, so no test has to wait. The table
 * checks the exact second at which a copy is due after a short list of events. The last test steps
 * through two minutes of typing at several rhythms and checks the limits kLatest and kMinimumGap
 * instead of exact times.
 */
#include "editor/recovery/recovery_schedule.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace lum::recovery {
namespace {

using std::chrono::seconds;

// What happens, at which second after the start.
struct Event {
    enum Kind { Change, Take, Settle } kind;
    int at;
};

struct ScheduleCase {
    std::string name;
    std::vector<Event> events;
    std::optional<int> due; // seconds after the start; nothing: no copy due
};
LUM_TEST_NAMED_ROWS(ScheduleCase)

class RecoveryScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(RecoveryScheduleTest, TakesTheCopyWhenDue) {
    const Clock::time_point start{};
    RecoverySchedule schedule;
    for (const Event& e : GetParam().events) {
        const auto at = start + seconds(e.at);
        if (e.kind == Event::Change)
            schedule.changed(at);
        else if (e.kind == Event::Take)
            schedule.taken(at);
        else
            schedule.settled();
    }
    const auto due = schedule.due();
    // Stops here on a mismatch, so the expected value below is read only when both sides hold one.
    ASSERT_EQ(due.has_value(), GetParam().due.has_value());
    if (due) {
        EXPECT_EQ(*due, start + seconds(*GetParam().due));
    }
}

constexpr auto C = Event::Change;
constexpr auto T = Event::Take;
constexpr auto S = Event::Settle;

// A change at 10 is due at 12, after a pause of 2 s. With a copy at 12, a change at 13 would be
// due at 15, but the gap moves it to 12 + 5 = 17. In the endless case the pause after the change
// at 19 would give 21, and the limit of 20 s from the change at 0 comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryScheduleTest,
    ::testing::Values(
        ScheduleCase{"nothing changed", {}, std::nullopt},
        ScheduleCase{"one change waits for a pause in typing", {{C, 10}}, 12},
        ScheduleCase{"typing on moves the copy to the pause", {{C, 10}, {C, 11}, {C, 12}}, 14},
        ScheduleCase{"endless typing is copied 20 s after its first change",
                     {{C, 0},  {C, 1},  {C, 2},  {C, 3},  {C, 4},  {C, 5},  {C, 6},
                      {C, 7},  {C, 8},  {C, 9},  {C, 10}, {C, 11}, {C, 12}, {C, 13},
                      {C, 14}, {C, 15}, {C, 16}, {C, 17}, {C, 18}, {C, 19}},
                     20},
        ScheduleCase{"a copy holds every change", {{C, 10}, {T, 12}}, std::nullopt},
        ScheduleCase{
            "a change soon after a copy waits 5 s from it", {{C, 10}, {T, 12}, {C, 13}}, 17},
        ScheduleCase{
            "a change long after a copy waits only for the pause", {{C, 10}, {T, 12}, {C, 40}}, 42},
        ScheduleCase{"a save leaves nothing to copy", {{C, 10}, {S, 11}}, std::nullopt},
        ScheduleCase{"a change after a save is copied again", {{C, 10}, {S, 11}, {C, 30}}, 32}),
    lum::test::caseName);

// The rule that matters to the user: whatever the rhythm of typing, a change
// is in the copy at most 20 s after it was made, and copies are at least 5 s
// apart.
TEST(RecoverySchedule, EveryChangeIsCopiedWithin20SecondsAndCopiesAre5SecondsApart) {
    const Clock::time_point start{};
    // Seconds between changes. At 1 the pause of 2 s never comes, so the 20 s limit has to bring
    // the copy; at 19 the pause does.
    for (int rhythm : {1, 2, 3, 4, 7, 19}) {
        RecoverySchedule schedule;
        std::optional<Clock::time_point> oldestUncopied;
        std::optional<Clock::time_point> lastCopy;
        for (int ms = 0; ms <= 120'000; ms += 250) {
            const auto now = start + std::chrono::milliseconds(ms);
            if (schedule.isDue(now)) {
                // A copy may come due only if something changed since the last one.
                ASSERT_TRUE(oldestUncopied);
                EXPECT_LE(now - *oldestUncopied, kLatest) << "rhythm " << rhythm;
                if (lastCopy) {
                    EXPECT_GE(now - *lastCopy, kMinimumGap) << "rhythm " << rhythm;
                }
                schedule.taken(now);
                lastCopy = now;
                oldestUncopied.reset();
            }
            if (ms % (rhythm * 1000) == 0) {
                schedule.changed(now);
                // The 20 s run from the first change not yet copied; taking a later one would hide
                // too long a wait.
                if (!oldestUncopied)
                    oldestUncopied = now;
            }
        }
        // The checks above run only when a copy is due, so a schedule that never asked for one
        // would pass without this.
        EXPECT_TRUE(lastCopy) << "rhythm " << rhythm;
    }
}

} // namespace
} // namespace lum::recovery
