/*
 * Plays lists of frames through a FrameTimeline and compares which pictures it writes and for how
 * many milliseconds. A frame comes with the time it appears, not with its length, so its length
 * follows from a later frame or from the end time given to finish. The expected lengths are
 * differences between rounded times, which is why they can differ from the real ones.
 */
#include "tests/support/named_case.h"
#include "tools/render/frame_timeline.h"

#include <gtest/gtest.h>

using lum::render::FrameTimeline;
using lum::test::Named;

namespace {

// A frame is one column whose byte names it; times in milliseconds.
struct Shown {
    std::int64_t at;
    std::uint8_t picture;
};
struct Written {
    std::uint8_t picture;
    std::int64_t ms;
    friend bool operator==(const Written&, const Written&) = default;
    // gtest finds this through the argument's type and uses it when a comparison fails. The cast
    // prints the byte as a number, not as a character.
    friend void PrintTo(const Written& w, std::ostream* os) {
        *os << "{" << int(w.picture) << ", " << w.ms << " ms}";
    }
};

struct TimelineCase {
    FrameTimeline::Rules rules;
    std::vector<Shown> shown;
    std::int64_t end;
    std::vector<Written> written;
};

std::vector<Written> play(const TimelineCase& c, std::int64_t* total = nullptr) {
    std::vector<Written> out;
    FrameTimeline t(c.rules, [&](std::span<const std::uint8_t> columns, std::int64_t ms) {
        out.push_back({columns[0], ms});
    });
    for (const Shown& s : c.shown) {
        // This array is gone after each turn of the loop, so a picture written later has to come
        // from the timeline's own copy.
        const std::uint8_t column[1] = {s.picture};
        t.frame(s.at, column);
    }
    // Gives the last picture its end, so the total may be read only after it.
    t.finish(c.end);
    if (total)
        *total = t.emittedMs();
    return out;
}

class FrameTimelineCases : public testing::TestWithParam<Named<TimelineCase>> {};

// The first number is the step in ms to which times are rounded, the second the least length in
// such steps: 10 * 2 = 20 ms here.
constexpr FrameTimeline::Rules kGif{10, 2};
constexpr FrameTimeline::Rules kExact{1, 1};

} // namespace

TEST_P(FrameTimelineCases, WritesTheExpectedFrames) {
    const TimelineCase& c = GetParam().value;
    std::int64_t total = 0;
    EXPECT_EQ(play(c, &total), c.written);
    std::int64_t sum = 0;
    for (const Written& w : c.written)
        sum += w.ms;
    // The total counts what was written, not what was played: a play of 108 ms written as 110 has
    // to report 110.
    EXPECT_EQ(total, sum);
}

// In the short last frame, 108 rounds to 110 and would leave frame 2 only 10 ms, so frame 1 runs
// on to 110. The lone frame ends at 4, which rounds to 0; with no frame before it to take its
// place, it is written with 0 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTimelineCases,
    testing::Values(
        Named<TimelineCase>{
            "long frames keep their time",
            {kGif, {{0, 1}, {100, 2}, {1100, 3}}, 1500, {{1, 100}, {2, 1000}, {3, 400}}}},
        Named<TimelineCase>{"frames of 4 ms are folded until 20 ms have passed",
                            {kGif,
                             {{0, 1}, {4, 2}, {8, 3}, {12, 4}, {16, 5}, {20, 6}, {24, 7}},
                             40,
                             // 16 ms rounds to the 20 ms boundary: frame 4 ends there
                             {{4, 20}, {7, 20}}}},
        Named<TimelineCase>{"rounding error is carried, never added up",
                            // boundaries at 26, 52, 78 ms round to 30, 50, 80
                            {kGif, {{0, 1}, {26, 2}, {52, 3}}, 78, {{1, 30}, {2, 20}, {3, 30}}}},
        Named<TimelineCase>{"a boundary that rounds to under 20 ms folds the frame",
                            // 15 ms rounds to 20 ms, 34 ms to 30 ms: only 10 ms for frame 2
                            {kGif, {{0, 1}, {15, 2}, {34, 3}}, 100, {{1, 20}, {3, 80}}}},
        Named<TimelineCase>{
            "identical frames in a row become one",
            {kGif, {{0, 1}, {100, 1}, {200, 2}, {300, 2}}, 400, {{1, 200}, {2, 200}}}},
        Named<TimelineCase>{"a frame folded between two equal ones merges them",
                            {kGif, {{0, 1}, {100, 2}, {104, 1}}, 300, {{1, 300}}}},
        Named<TimelineCase>{"a short last frame stays with the one before",
                            {kGif, {{0, 1}, {100, 2}}, 108, {{1, 110}}}},
        Named<TimelineCase>{"a lone short play still gives its one frame",
                            {kGif, {{0, 1}}, 4, {{1, 0}}}},
        Named<TimelineCase>{
            "exact timing drops only frames shown for no time",
            {kExact, {{0, 1}, {0, 2}, {4, 3}, {8, 4}}, 9, {{2, 4}, {3, 4}, {4, 1}}}}),
    lum::test::caseName);
