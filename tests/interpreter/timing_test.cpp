/*
 * Checks how long a Machine holds a frame and how long it pauses, read from the host's own clock
 * and not from real time. Each test puts a host under a new Machine of some width, calls showFrame
 * or pause directly and then compares what the host counted. Two tables cover the speed and pause
 * codes with fast drawing on and off. PollingHost then swaps in a clock that creeps forward, to
 * show that a wait is a loop that keeps looking at the clock.
 */
#include "emulator/interpreter/machine.h"
#include "emulator/interpreter/simulated_host.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::interpreter {
namespace {

struct Hold {
    const char* name;
    std::uint8_t speed;
    bool fast;
    std::int64_t milliseconds;
};
LUM_TEST_NAMED_ROWS(Hold)

class FrameHold : public ::testing::TestWithParam<Hold> {};

// The hold is (20 - speed) periods of 4 ms, the subtraction on a byte.
TEST_P(FrameHold, LastsItsPeriods) {
    SimulatedHost host(SimulatedHost::fixedProgram({0x03}));
    host.fast = GetParam().fast;
    int frames = 0;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t> columns) {
        ++frames;
        // The machine below is 16 wide, so a frame hands over one byte per column.
        EXPECT_EQ(columns.size(), 16u);
    };
    Machine m(host, 16);
    m.showFrame(GetParam().speed);
    EXPECT_EQ(frames, 1);
    // Compares the clock itself and not a difference, so it relies on a new host starting at 0.
    EXPECT_EQ(host.nowMilliseconds(), GetParam().milliseconds);
}

// Speed 21 gives 20 - 21 = -1, which is 255 as a byte and so 1020 ms. Speed 255 gives -235, which
// is 21 as a byte and so 84 ms.
INSTANTIATE_TEST_SUITE_P(Speeds, FrameHold,
                         ::testing::Values(Hold{"Fastest", 19, false, 4},
                                           Hold{"Slowest", 0, false, 80},
                                           Hold{"Ten", 10, false, 40},
                                           Hold{"TwentyHoldsNothing", 20, false, 0},
                                           Hold{"TwentyOneWrapsTo255Periods", 21, false, 255 * 4},
                                           Hold{"TwoHundredFiftyFive", 255, false, 21 * 4},
                                           Hold{"FastDrawingHoldsNothing", 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    std::uint8_t code;
    int milliseconds;
};
LUM_TEST_NAMED_ROWS(PauseCase)

class PauseLength : public ::testing::TestWithParam<PauseCase> {};

// Fast drawing drops the hold after a frame but must leave pauses alone. The -1 in told shows up a
// pause the host was never told of.
TEST_P(PauseLength, WaitsItsWholeTimeEvenWithFastDrawing) {
    SimulatedHost host(SimulatedHost::fixedProgram({0x03}));
    host.fast = true;
    int told = -1;
    host.onPause = [&](int ms) { told = ms; };
    Machine m(host, 64);
    m.pause(GetParam().code);
    EXPECT_EQ(told, GetParam().milliseconds);
    EXPECT_EQ(host.nowMilliseconds(), GetParam().milliseconds);
}

// Codes 18 and 255 lie past the last long pause and fall back to 100 ms, the same as code 0.
INSTANTIATE_TEST_SUITE_P(Codes, PauseLength,
                         ::testing::Values(PauseCase{"Code0", 0, 100}, PauseCase{"Code1", 1, 300},
                                           PauseCase{"Code2", 2, 500}, PauseCase{"Code3", 3, 1000},
                                           PauseCase{"Code4", 4, 2000},
                                           PauseCase{"Code10", 10, 8000},
                                           PauseCase{"Code17", 17, 15000},
                                           PauseCase{"Code18", 18, 100},
                                           PauseCase{"Code255", 255, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host whose clock moves by 1 ms per message round, as a busy window.
class PollingHost : public SimulatedHost {
public:
    using SimulatedHost::SimulatedHost;
    int rounds = 0;
    std::int64_t now = 0;
    std::int64_t nowMilliseconds() override { return now; }
    // Ignores the time asked for, so a caller that trusted one call to last long enough would stop
    // after 1 ms.
    void waitUntil(std::int64_t) override {
        ++rounds;
        ++now;
    }
};

TEST(Waiting, PollsMessagesUntilTheTimeHasPassed) {
    PollingHost host(SimulatedHost::fixedProgram({0x03}));
    Machine m(host, 8);
    m.showFrame(18); // two periods
    EXPECT_EQ(host.now, 8);
    EXPECT_EQ(host.rounds, 8);
    // The clock runs on from the 8 ms above: 8 + 100 = 108.
    m.pause(0);
    EXPECT_EQ(host.now, 108);
}

TEST(Waiting, StoppedMachineNeitherDrawsNorWaits) {
    SimulatedHost host(SimulatedHost::fixedProgram({0x03}));
    int frames = 0;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t>) { ++frames; };
    Machine m(host, 64);
    m.requestStop();
    m.showFrame(0);
    m.pause(17);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(host.nowMilliseconds(), 0);
}

// 12 is in range but no multiple of 8; 672 is a multiple of 8 but the first one past 664.
TEST(Width, OnlyMultiplesOfEightUpTo664) {
    SimulatedHost host(SimulatedHost::fixedProgram({0x03}));
    EXPECT_NO_THROW(Machine(host, 8));
    EXPECT_NO_THROW(Machine(host, 664));
    EXPECT_THROW(Machine(host, 0), std::invalid_argument);
    EXPECT_THROW(Machine(host, 12), std::invalid_argument);
    EXPECT_THROW(Machine(host, 672), std::invalid_argument);
}

} // namespace
} // namespace lum::interpreter
