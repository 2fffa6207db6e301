#include "tests/lumtool/run_tool.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::test {
namespace {

struct RefusedClock {
    std::string args;
    std::string inStderr;
};

class ClockRefuses : public ::testing::TestWithParam<Named<RefusedClock>> {};

// Dates are checked before the port is opened, so no port is needed here:
// the call fails as a wrong call, never as a missing port.
TEST_P(ClockRefuses, ADateTheSignCannotKeep) {
    const RefusedClock& c = GetParam().value;
    const ToolRun r = runLumtool("clock --port /nonexistent/tty " + c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no such port"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ClockRefuses,
    ::testing::Values(
        Named<RefusedClock>{"year_1999", {"--date 1999-12-31 --time 23:59:59", "not 1999"}},
        Named<RefusedClock>{"year_2100", {"--date 2100-01-01 --time 00:00:00", "not 2100"}},
        Named<RefusedClock>{"february_30", {"--date 2024-02-30 --time 00:00:00", "no such date"}},
        Named<RefusedClock>{"leap_day_of_a_common_year",
                            {"--date 2023-02-29 --time 00:00:00", "no such date"}},
        Named<RefusedClock>{"hour_24", {"--date 2024-01-01 --time 24:00:00", "no such time"}},
        Named<RefusedClock>{"date_without_time", {"--date 2024-01-01", "go together"}},
        Named<RefusedClock>{"date_in_another_form",
                            {"--date 01.01.2024 --time 00:00:00", "YYYY-MM-DD"}}),
    caseName);

} // namespace
} // namespace lum::test
