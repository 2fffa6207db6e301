/*
 * Pins down the interpreter's randomness: the number generator, the fixed order table and the
 * Machine helpers built on them. The helper tests call a Machine directly, while the last two run
 * whole programs on a host with scripted numbers, so that the effect picked by a random choice is
 * known beforehand and can be told by its frames.
 */
#include "emulator/interpreter/machine.h"
#include "emulator/interpreter/random_order.h"
#include "emulator/interpreter/runtime_random.h"
#include "emulator/interpreter/simulated_host.h"
#include "tests/interpreter/player.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace lum::interpreter {
namespace {

TEST(RuntimeRandom, FollowsTheRunTimeLibrarySequence) {
    RuntimeRandom r;
    EXPECT_EQ(r.next(), 41);
    EXPECT_EQ(r.next(), 18467);
    EXPECT_EQ(r.next(), 6334);
    RuntimeRandom seeded(0);
    EXPECT_EQ(seeded.next(), 38);
}

TEST(RandomOrder, IsAPermutationStartingWithTheSignsSixteen) {
    const auto& t = randomOrderTable();
    const std::vector<int> start = {154, 377, 137, 184, 352, 139, 271, 250,
                                    13,  210, 527, 175, 12,  578, 648, 263};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), t.begin()));
    std::set<int> values(t.begin(), t.end());
    // 664 different values from 0 to 663 leave no gap, so the table is a permutation.
    EXPECT_EQ(values.size(), 664u);
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), 663);
    // Looks random on the display: no three neighbours in ascending steps.
    for (std::size_t i = 2; i < t.size(); ++i)
        EXPECT_FALSE(t[i] == t[i - 1] + 1 && t[i - 1] == t[i - 2] + 1) << "at " << i;
}

class Helpers : public ::testing::Test {
protected:
    // The host is declared first because the machine is built on it, and members are initialised
    // in this order.
    SimulatedHost host{SimulatedHost::fixedProgram({0x03}), 7};
    Machine m{host, 64};
};

TEST_F(Helpers, NextInOrderVisitsEachValueOnceFromAnySeed) {
    for (int seed : {0, 5, 663, 664, 5000, 32767}) {
        for (int n : {8, 64, 664}) {
            // Seeding again starts the next count at the seeded place, not where the last one
            // stopped. 32767 is halved down to 511 before it fits the table.
            m.seedOrder(seed);
            std::set<int> seen;
            for (int i = 0; i < n; ++i)
                seen.insert(m.nextInOrder(n));
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << seed << " " << n;
            EXPECT_EQ(*seen.rbegin(), n - 1);
        }
    }
}

TEST_F(Helpers, SeedOrderHalvesLargeNumbersIntoTheTable) {
    const auto& t = randomOrderTable();
    m.seedOrder(5000); // 2500, 1250, 625
    EXPECT_EQ(m.nextInOrder(664), t[625]);
    m.seedOrder(663);
    EXPECT_EQ(m.nextInOrder(664), t[663]);
    EXPECT_EQ(m.nextInOrder(664), t[0]) << "wraps to the start";
    // The entries at 0 to 7 are all 16 or more, so 13 at index 8 is the first that fits.
    m.seedOrder(0);
    EXPECT_EQ(m.nextInOrder(16), 13) << "skips entries not below n";
}

TEST_F(Helpers, RandomMaskHasExactlyTheAskedZeroBits) {
    for (int k = 1; k <= 4; ++k) {
        // Repeated because a single draw could have the right count by luck.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(8 - std::popcount(m.randomMask(k)), k);
    }
}

// A host whose random numbers are given in advance.
class ScriptedRandom : public SimulatedHost {
public:
    ScriptedRandom(std::vector<std::uint8_t> program, std::vector<int> numbers)
        : SimulatedHost(fixedProgram(std::move(program))), numbers_(std::move(numbers)) {}
    int random() override {
        // Once the script is used up the base class's generator takes over, so a longer run still
        // gets numbers.
        if (next_ < numbers_.size())
            return numbers_[next_++];
        return SimulatedHost::random();
    }

private:
    std::vector<int> numbers_;
    std::size_t next_ = 0;
};

TEST(RandomChoice, ClearDrawsFiveBitNumbersBelow28) {
    // 0x7FFE & 0x1F = 30 and 29 are refused; 0x11 = 17 lets pixels fall.
    using namespace lum::testing;
    ScriptedRandom host(program({clear(28)}), {0x7FFE, 0x7FFD, 0x0011});
    Engine engine(host, effects::standardEffects(), 8);
    std::fill_n(engine.machine().screen().begin(), 8, std::uint8_t{0x80});
    int frames = 0;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t>) { ++frames; };
    host.onPassEnd = [&] { engine.requestStop(); };
    engine.run();
    // The pixel in bit 7 has to reach bit 0, one row a frame, which takes 7 frames.
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(engine.screen().begin(), engine.screen().end()),
              std::vector<std::uint8_t>(8, 0x01));
}

TEST(RandomChoice, OutputDrawsBelow19) {
    // 19 and 31 are refused, then 9: uncovered from the left, W frames.
    using namespace lum::testing;
    ScriptedRandom host(program({output(19, {{0x41}})}), {19, 31, 9});
    Engine engine(host, effects::standardEffects(), 16);
    int frames = 0;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t>) { ++frames; };
    host.onPassEnd = [&] { engine.requestStop(); };
    engine.run();
    // The count is the display's width of 16 and not the 6 columns of the character, which tells
    // this effect from one that runs for the length of the text.
    EXPECT_EQ(frames, 16);
}

} // namespace
} // namespace lum::interpreter
