// Whole behaviours pinned as `lumtool trace` output: each row names a
// program in the test data, the options, and the expected trace beside it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

struct Golden {
    const char* name;
    const char* program; // in the test data folder; the trace has the same name, .trace
    const char* options;
};

// Names the row in test listings (the default prints its pointer bytes,
// which change from run to run).
void PrintTo(const Golden& g, std::ostream* os) {
    *os << g.name;
}

std::string dataPath(const std::string& file) {
    return std::string(LUM_TEST_DATA_DIR) + "/" + file;
}

std::string runTrace(const std::string& program, const std::string& options) {
    const std::string command = std::string(LUMTOOL_PATH) + " trace '" + program + "' " + options;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

class TraceGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(TraceGolden, MatchesTheStoredTrace) {
    const std::string base = GetParam().program;
    std::ifstream expected(dataPath(base + ".trace"));
    ASSERT_TRUE(expected) << base;
    std::stringstream want;
    want << expected.rdbuf();
    EXPECT_EQ(runTrace(dataPath(base + ".dat"), GetParam().options), want.str());
}

// The worked example with A and Б on 64 columns: 12 frames running in, a
// second's pause, 64 frames shifting out. Then the time in font 1, effect 8
// over a measured text whose information item draws six asterisks, a pause
// and two random clears (lightning, seed 5) over two passes on 16 columns.
INSTANTIATE_TEST_SUITE_P(Programs, TraceGolden,
                         ::testing::Values(Golden{"WorkedExample", "trace_worked_example", ""},
                                           Golden{"InfoSplitRandom", "trace_info_split_random",
                                                  "--width 16 --now 2000-01-01T00:00:00 "
                                                  "--seed 5 --passes 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraceCommand, RefusesBadCalls) {
    for (const char* options : {"--width 12", "--width 672", "--passes 0",
                                "--now 2011-13-01T00:00:00", "--seed -1", "--now 2011-04-03"}) {
        const std::string command = std::string(LUMTOOL_PATH) + " trace '" +
                                    dataPath("trace_worked_example.dat") + "' " + options +
                                    " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << options;
    }
    const int missing = std::system(
        (std::string(LUMTOOL_PATH) + " trace /nonexistent/cmpres8.dat >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(missing) && WEXITSTATUS(missing) == 2);
}

} // namespace
