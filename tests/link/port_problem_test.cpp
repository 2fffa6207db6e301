/*
 * Checks how a failed port or network connection is told to the user, in English and in Russian.
 * The first table runs an error code and function name through ClassifyPortError and then, wrapped
 * in an EComError, through both describing functions. The second does the same with an ENetError
 * and the reach of the transfer, where the whole sentence is fixed. Errors travel as
 * exception_ptr, so one entry point takes any exception type.
 */
#include "editor/link/port_problem.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/net_error.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace lum::link;
using lum::test::Named;

namespace {

// One failed system call: the errno and function name that go into the EComError, and what both
// must lead to.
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
    // A row fixes only the opening of the line; of the detail after it, the test demands just the
    // function name.
    EXPECT_EQ(english.rfind(c.english, 0), 0u) << english;
    EXPECT_NE(english.find(std::string("in function: ") + c.function), std::string::npos);
    const std::string russian = DescribePortErrorRussian("/dev/ttyS1", error);
    // The Russian cause is not compared, only that the line opens with the port's name and keeps
    // the same detail.
    EXPECT_EQ(russian.rfind("Порт /dev/ttyS1 ", 0), 0u) << russian;
    EXPECT_NE(russian.find(std::string("in function: ") + c.function), std::string::npos);
}

// EIO and ENXIO during a write both count as an unplugged device. ENOMEM has no class of its own
// and ends in Other, whose line still names the port.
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

// A plain runtime_error has neither code nor function name to classify, so its message follows the
// port's name unchanged in both languages.
TEST(PortErrorInUserTerms, OtherErrorsAreToldAsTheyStand) {
    const auto error = std::make_exception_ptr(std::runtime_error("Connection is active"));
    EXPECT_EQ(DescribePortErrorEnglish("ttyS0", error), "ttyS0: Connection is active");
    EXPECT_EQ(DescribePortErrorRussian("ttyS0", error), "Порт ttyS0: Connection is active");
}

// A network connection that ended in the middle of a transfer: both
// languages say how much went and what the sign may now hold.
struct CutCase {
    lum::serial::NetProblem problem;
    // Bytes sent, bytes in all, and whether a program was being sent: {4384, 32019, true} is an
    // upload, {1000, 1927, false} a clock transfer.
    TransferReach reach;
    std::string english;
    std::string russian;
};

class CutConnection : public testing::TestWithParam<Named<CutCase>> {};

TEST_P(CutConnection, SaysHowMuchWentAndWhatTheSignMayHold) {
    const CutCase& c = GetParam().value;
    const auto error =
        std::make_exception_ptr(lum::serial::ENetError(c.problem, "127.0.0.1:36065", "10"));
    EXPECT_EQ(DescribePortErrorEnglish("socket://127.0.0.1:36065", error, c.reach), c.english);
    EXPECT_EQ(DescribePortErrorRussian("socket://127.0.0.1:36065", error, c.reach), c.russian);
}

// The warning about the sign depends on the reach. After 4384 of 32019 bytes the program may be
// incomplete; after 0 of 2257 nothing has gone, so the warning is left out; with a total of 0 the
// counts are left out too. A clock transfer is 1921 preamble bytes and 6 of data, hence 1927, and
// its warning speaks of the clock instead of the program.
INSTANTIATE_TEST_SUITE_P(
    Network, CutConnection,
    testing::Values(
        Named<CutCase>{"dropped during an upload",
                       {lum::serial::NetProblem::Dropped,
                        {4384, 32019, true},
                        "connection to 127.0.0.1:36065 dropped after 4384 of 32019 bytes: the "
                        "sign may now hold an incomplete program",
                        "Соединение с 127.0.0.1:36065 прервано: передано 4\u00a0384 из "
                        "32\u00a0019 байт. Изделие может теперь хранить неполную программу."}},
        Named<CutCase>{"dropped before the first byte",
                       {lum::serial::NetProblem::Dropped,
                        {0, 2257, true},
                        "connection to 127.0.0.1:36065 dropped after 0 of 2257 bytes",
                        "Соединение с 127.0.0.1:36065 прервано: передано 0 из 2\u00a0257 байт."}},
        Named<CutCase>{"dropped while the clock was set",
                       {lum::serial::NetProblem::Dropped,
                        {1000, 1927, false},
                        "connection to 127.0.0.1:36065 dropped after 1000 of 1927 bytes: the "
                        "sign's clock may not be set",
                        "Соединение с 127.0.0.1:36065 прервано: передано 1\u00a0000 из "
                        "1\u00a0927 байт. Часы изделия могли не установиться."}},
        Named<CutCase>{"a server that stopped taking data",
                       {lum::serial::NetProblem::StoppedTaking,
                        {300, 2257, true},
                        "the server 127.0.0.1:36065 stopped taking data after 300 of 2257 bytes: "
                        "the sign may now hold an incomplete program",
                        "Узел 127.0.0.1:36065 перестал принимать данные: передано 300 из "
                        "2\u00a0257 байт. Изделие может теперь хранить неполную программу."}},
        Named<CutCase>{"dropped before the transfer knew its size",
                       {lum::serial::NetProblem::Dropped,
                        {0, 0, true},
                        "connection to 127.0.0.1:36065 dropped",
                        "Соединение с 127.0.0.1:36065 прервано."}}),
    lum::test::caseName);

} // namespace
