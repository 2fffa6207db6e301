#include "editor/link/port_problem.h"
#include "editor/serial/comm_error.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace lum::link;
using lum::test::Named;

namespace {

struct ErrorCase {
    int code;
    const char* function;
    PortProblem problem;
    const char* english; // the start of lumtool's line
};

class PortErrorInUserTerms : public testing::TestWithParam<Named<ErrorCase>> {};

TEST_P(PortErrorInUserTerms, NamesThePortAndTheCauseAndKeepsTheDetail) {
    const ErrorCase& c = GetParam().value;
    EXPECT_EQ(ClassifyPortError(c.code, c.function), c.problem);
    const auto error = std::make_exception_ptr(lum::serial::EComError(c.code, c.function));
    const std::string english = DescribePortErrorEnglish("/dev/ttyS1", error);
    EXPECT_EQ(english.rfind(c.english, 0), 0u) << english;
    EXPECT_NE(english.find(std::string("in function: ") + c.function), std::string::npos);
    const std::string russian = DescribePortErrorRussian("/dev/ttyS1", error);
    EXPECT_EQ(russian.rfind("Порт /dev/ttyS1 ", 0), 0u) << russian;
    EXPECT_NE(russian.find(std::string("in function: ") + c.function), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PortErrorInUserTerms,
    testing::Values(Named<ErrorCase>{"missing device",
                                     {ENOENT, "CreateFile", PortProblem::NoSuchPort,
                                      "/dev/ttyS1: no such port ("}},
                    Named<ErrorCase>{"port held by another program",
                                     {EBUSY, "CreateFile", PortProblem::InUse,
                                      "/dev/ttyS1 is in use by another program ("}},
                    Named<ErrorCase>{"no permission",
                                     {EACCES, "CreateFile", PortProblem::NoPermission,
                                      "/dev/ttyS1 may not be opened"}},
                    Named<ErrorCase>{"device without terminal settings",
                                     {ENOTTY, "SetCommTimeouts", PortProblem::NotAPort,
                                      "/dev/ttyS1 is not a serial port ("}},
                    Named<ErrorCase>{"settings refused",
                                     {EINVAL, "SetCommState", PortProblem::SettingsRefused,
                                      "/dev/ttyS1 does not take the link's settings"}},
                    Named<ErrorCase>{"adapter pulled during a write",
                                     {EIO, "WriteFile", PortProblem::Unplugged,
                                      "/dev/ttyS1 stopped working during the transfer"}},
                    Named<ErrorCase>{
                        "device gone during a write",
                        {ENXIO, "WriteFile", PortProblem::Unplugged, "/dev/ttyS1 stopped working"}},
                    Named<ErrorCase>{
                        "anything else",
                        {ENOMEM, "CreateFile", PortProblem::Other, "/dev/ttyS1 failed ("}}),
    lum::test::caseName);

TEST(PortErrorInUserTerms, OtherErrorsAreToldAsTheyStand) {
    const auto error = std::make_exception_ptr(std::runtime_error("Connection is active"));
    EXPECT_EQ(DescribePortErrorEnglish("ttyS0", error), "ttyS0: Connection is active");
    EXPECT_EQ(DescribePortErrorRussian("ttyS0", error), "Порт ttyS0: Connection is active");
}

} // namespace
