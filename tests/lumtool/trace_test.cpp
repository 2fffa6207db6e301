// Whole behaviours pinned as `lumtool trace` output: each row names a
// program in the test data, the options, and the expected trace beside it.
#include "tests/lumtool/run_tool.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <string>

namespace lum::test {
namespace {

std::string dataPath(const std::string& file) {
    return std::string(LUM_TEST_DATA_DIR) + "/" + file;
}

struct Golden {
    std::string program; // in the test data folder; the trace has the same name, .trace
    std::string options;
};

class TraceGolden : public ::testing::TestWithParam<Named<Golden>> {};

TEST_P(TraceGolden, MatchesTheStoredTrace) {
    const Golden& g = GetParam().value;
    const std::string want = readFile(dataPath(g.program + ".trace"));
    ASSERT_FALSE(want.empty()) << g.program;
    const ToolRun r = runLumtool("trace '" + dataPath(g.program + ".dat") + "' " + g.options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, want);
}

// The worked example with A and Б on 64 columns: 12 frames running in, a
// second's pause, 64 frames shifting out. Then the time in font 1, effect 8
// over a measured text whose information item draws six asterisks, a pause
// and two random clears (lightning, seed 5) over two passes on 16 columns.
INSTANTIATE_TEST_SUITE_P(
    Programs, TraceGolden,
    ::testing::Values(Named<Golden>{"WorkedExample", {"trace_worked_example", ""}},
                      Named<Golden>{"InfoSplitRandom",
                                    {"trace_info_split_random",
                                     "--width 16 --now 2000-01-01T00:00:00 --seed 5 --passes 2"}}),
    caseName);

struct BadCall {
    std::string options;
    std::string inStderr;
};

class TraceRefuses : public ::testing::TestWithParam<Named<BadCall>> {};

TEST_P(TraceRefuses, AsAWrongCall) {
    const BadCall& c = GetParam().value;
    const ToolRun r =
        runLumtool("trace '" + dataPath("trace_worked_example.dat") + "' " + c.options);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, TraceRefuses,
    ::testing::Values(
        Named<BadCall>{"width_not_a_multiple_of_8", {"--width 12", "multiple of 8"}},
        Named<BadCall>{"width_over_664", {"--width 672", "--width"}},
        Named<BadCall>{"no_passes", {"--passes 0", "--passes"}},
        Named<BadCall>{"negative_seed", {"--seed -1", "--seed"}},
        Named<BadCall>{"now_month_13", {"--now 2011-13-01T00:00:00", "no such date"}},
        Named<BadCall>{"now_february_31", {"--now 2023-02-31T00:00:00", "no such date 2023-02-31"}},
        Named<BadCall>{"now_leap_day_of_a_common_year",
                       {"--now 2023-02-29T12:00:00", "no such date"}},
        Named<BadCall>{"now_hour_24", {"--now 2023-02-28T24:00:00", "no such time"}},
        Named<BadCall>{"now_without_time", {"--now 2011-04-03", "YYYY-MM-DDTHH:MM:SS"}}),
    caseName);

TEST(TraceNow, TakesTheLeapDayOfALeapYear) {
    const ToolRun r = runLumtool("trace '" + dataPath("trace_worked_example.dat") +
                                 "' --now 2024-02-29T23:59:59");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

struct UnreadableProgram {
    std::string path; // relative to a fresh folder
    std::string inStderr;
};

class TraceProgramFile : public ::testing::TestWithParam<Named<UnreadableProgram>> {
protected:
    TempDir dir;
};

TEST_P(TraceProgramFile, ThatCannotBeReadExitsTwoAndSaysWhy) {
    std::filesystem::create_directory(dir.path() / "folder");
    const UnreadableProgram& c = GetParam().value;
    const ToolRun r = runLumtool("trace '" + c.path + "'", dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TraceProgramFile,
    ::testing::Values(Named<UnreadableProgram>{"missing", {"nothing.dat", "not found"}},
                      Named<UnreadableProgram>{"folder", {"folder", "is a folder"}},
                      Named<UnreadableProgram>{"device", {"/dev/zero", "not a regular file"}}),
    caseName);

} // namespace
} // namespace lum::test
