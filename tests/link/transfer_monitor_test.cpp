/*
 * Plays scripted transfers into a TransferMonitor and checks the one snapshot it gives afterwards.
 * A row is a list of steps and the expected view; the parameterised test turns each step into
 * monitor calls or into a move of the fixture's clock. The monitor asks for the time through a
 * callback that returns that clock, so nothing sleeps and a row can stop exactly on the stall
 * limit or one tick before it. A separate test measures the sending time, which runs from
 * LinkOpened() and not from the monitor's construction.
 */
#include "editor/link/transfer_monitor.h"
#include "tests/support/named_case.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace lum::link;
using namespace std::chrono_literals;

namespace {

using Clock = TransferMonitor::Clock;
// The smallest difference the clock can express, so kStallAfter - kTick is the last moment that
// still counts as moving.
constexpr Clock::duration kTick{1};

// What the sending thread reports, and time passing, in the order a row
// gives them. The clock moves only in Wait steps.
struct Step {
    enum class Kind { Open, Wrote, TimedOut, Wait, Close } kind;
    std::size_t sent = 0;
    std::size_t total = 0;
    Clock::duration wait{};
};

Step Open() {
    return {Step::Kind::Open, 0, 0, {}};
}
// A write that went through, reported as the sender reports it.
Step Wrote(std::size_t sent, std::size_t total) {
    return {Step::Kind::Wrote, sent, total, {}};
}
// A write that ran out of its time-out: told first, then counted as sent.
Step TimedOut(std::size_t sent, std::size_t total) {
    return {Step::Kind::TimedOut, sent, total, {}};
}
Step Wait(Clock::duration d) {
    return {Step::Kind::Wait, 0, 0, d};
}
Step Close() {
    return {Step::Kind::Close, 0, 0, {}};
}

// The defaults describe a port that is open and has taken nothing, so a row names only what
// differs and {} stands for open, not stalled, 0 of 0 and no time left.
struct Seen {
    bool portOpen = true;
    bool stalled = false;
    std::size_t sent = 0;
    std::size_t total = 0;
    std::size_t timedOutWrites = 0;
    std::optional<std::chrono::seconds> timeLeft;
};

struct MonitorCase {
    const char* name;
    std::vector<Step> steps;
    Seen seen; // what a look shows after the last step
};
LUM_TEST_NAMED_ROWS(MonitorCase)

class MonitorOnAFakeClock : public testing::TestWithParam<MonitorCase> {
protected:
    // The callback below reads this member through the fixture, so it comes first and is already
    // set if the monitor asks for the time while it is built.
    Clock::time_point now{1h};
    TransferMonitor monitor{[this] { return now; }};
};

TEST_P(MonitorOnAFakeClock, ShowsProgressStallAndTimeLeft) {
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Kind::Open:
            monitor.LinkOpened();
            break;
        case Step::Kind::Wrote:
            monitor.Progress(step.sent, step.total);
            break;
        case Step::Kind::TimedOut:
            // The order matters: the time-out is told before the count rises. The count alone must
            // not end a stall, so a row can end with 101 bytes sent and still be stalled.
            monitor.WriteTimedOut();
            monitor.Progress(step.sent, step.total);
            break;
        case Step::Kind::Wait:
            now += step.wait;
            break;
        case Step::Kind::Close:
            monitor.LinkClosed();
            break;
        }
    }
    const Seen& want = GetParam().seen;
    const TransferSnapshot s = monitor.Look();
    EXPECT_EQ(s.portOpen, want.portOpen);
    EXPECT_EQ(s.stalled, want.stalled);
    EXPECT_EQ(s.sent, want.sent);
    EXPECT_EQ(s.total, want.total);
    EXPECT_EQ(s.timedOutWrites, want.timedOutWrites);
    EXPECT_EQ(s.timeLeft, want.timeLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, MonitorOnAFakeClock,
    testing::Values(
        MonitorCase{"before the port opens nothing moves",
                    {},
                    {.portOpen = false, .timeLeft = std::nullopt}},
        MonitorCase{"an open port that has taken no byte yet", {Open()}, {}},
        MonitorCase{"an open port that takes not even the first byte stalls",
                    {Open(), Wait(kStallAfter)},
                    {.stalled = true, .timeLeft = std::nullopt}},
        MonitorCase{"time left follows the pace so far",
                    {Open(), Wait(1s), Wrote(1000, 10000)},
                    {.sent = 1000, .total = 10000, .timeLeft = 9s}},
        MonitorCase{"a second begun counts as a whole one",
                    {Open(), Wait(1500ms), Wrote(100, 200)},
                    {.sent = 100, .total = 200, .timeLeft = 2s}},
        MonitorCase{"time left is reckoned up to the last write, not now",
                    {Open(), Wait(1s), Wrote(1000, 2000), Wait(250ms)},
                    {.sent = 1000, .total = 2000, .timeLeft = 1s}},
        MonitorCase{"one tick before the limit the line still moves",
                    {Open(), Wait(1s), Wrote(100, 1000), Wait(kStallAfter - kTick)},
                    {.sent = 100, .total = 1000, .timeLeft = 9s}},
        MonitorCase{"at exactly the limit the line stalls",
                    {Open(), Wait(1s), Wrote(100, 1000), Wait(kStallAfter)},
                    {.stalled = true, .sent = 100, .total = 1000, .timeLeft = 9s}},
        MonitorCase{
            "a write that ran out of time is no progress",
            {Open(), Wait(1s), Wrote(100, 1000), Wait(kStallAfter), TimedOut(101, 1000)},
            {.stalled = true, .sent = 101, .total = 1000, .timedOutWrites = 1, .timeLeft = 9s}},
        MonitorCase{
            "a write that goes through after a stall ends it",
            {Open(), Wait(1s), Wrote(100, 1000), Wait(5s), TimedOut(101, 1000), Wrote(102, 1000)},
            {.sent = 102, .total = 1000, .timedOutWrites = 1, .timeLeft = 53s}},
        MonitorCase{"the last byte sent is no stall however long the port stays open",
                    {Open(), Wait(1s), Wrote(1000, 1000), Wait(10s)},
                    {.sent = 1000, .total = 1000, .timeLeft = std::nullopt}},
        MonitorCase{"a closed port at the end shows no stall and no time left",
                    {Open(), Wait(1s), Wrote(500, 1000), Close(), Wait(10s)},
                    {.portOpen = false, .sent = 500, .total = 1000, .timeLeft = std::nullopt}}),
    lum::test::caseName);

TEST(TransferMonitorTime, TheSendingTimeStartsWithThePortSetUp) {
    // A name lookup and a connection that took long are no part of the
    // line's rate.
    Clock::time_point now{1h};
    TransferMonitor monitor{[&] { return now; }};
    now += 30s;
    monitor.LinkOpened();
    now += 2s;
    monitor.Progress(4800, 4800);
    // Time after the last write must not count either: of the 37 s the clock has moved, only the 2
    // s between the opening and the write are sending time.
    now += 5s;
    EXPECT_EQ(monitor.Look().sending, 2s);
}

} // namespace
