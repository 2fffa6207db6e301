/*
 * Checks how serial settings are written into a termios record, entirely in memory and with no
 * device open. Each test starts from a known record, often with flags switched on beforehand,
 * calls one setter or ApplyLineSettings, and looks at the resulting bits. The setters return 0 or
 * an error number, and settings that termios cannot express must give EINVAL.
 */
#include "editor/serial/termios_setup.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace ts = lum::serial::termios_setup;
using namespace lum::serial;

namespace {

// The starting record: 8 data bits, receiver on, 9600 baud both ways and all other flags off. The
// refusal test relies on the 9600 to see that nothing was changed.
termios Blank() {
    termios t{};
    t.c_cflag = CS8 | CREAD;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    return t;
}

struct BaudCase {
    const char* name;
    TBaudrate rate;
    speed_t code; // B0: the system has no such rate
};
LUM_TEST_NAMED_ROWS(BaudCase)

class BaudrateTest : public testing::TestWithParam<BaudCase> {};

// B0 serves as the mark for a missing rate, which is possible because termios uses it for hanging
// up and not as a speed. For example, br14400 must return EINVAL and leave 9600 in place, while
// br4800 must set both the input and the output speed to B4800.
TEST_P(BaudrateTest, MapsOrRefuses) {
    termios t = Blank();
    const BaudCase& c = GetParam();
    if (c.code == B0) {
        EXPECT_EQ(ts::SetBaudrate(t, c.rate), EINVAL);
        EXPECT_EQ(cfgetospeed(&t), B9600) << "refused rate must not change the record";
    } else {
        EXPECT_EQ(ts::SetBaudrate(t, c.rate), 0);
        EXPECT_EQ(cfgetospeed(&t), c.code);
        EXPECT_EQ(cfgetispeed(&t), c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRates, BaudrateTest,
                         testing::Values(BaudCase{"br110", TBaudrate::br110, B110},
                                         BaudCase{"br300", TBaudrate::br300, B300},
                                         BaudCase{"br600", TBaudrate::br600, B600},
                                         BaudCase{"br1200", TBaudrate::br1200, B1200},
                                         BaudCase{"br2400", TBaudrate::br2400, B2400},
                                         BaudCase{"br4800", TBaudrate::br4800, B4800},
                                         BaudCase{"br9600", TBaudrate::br9600, B9600},
                                         BaudCase{"br14400", TBaudrate::br14400, B0},
                                         BaudCase{"br19200", TBaudrate::br19200, B19200},
                                         BaudCase{"br38400", TBaudrate::br38400, B38400},
                                         BaudCase{"br56000", TBaudrate::br56000, B0},
                                         BaudCase{"br57600", TBaudrate::br57600, B57600},
                                         BaudCase{"br115200", TBaudrate::br115200, B115200},
                                         BaudCase{"br128000", TBaudrate::br128000, B0},
                                         BaudCase{"br256000", TBaudrate::br256000, B0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParityCase {
    const char* name;
    TParity parity;
    tcflag_t flags;
};
LUM_TEST_NAMED_ROWS(ParityCase)

class ParityTest : public testing::TestWithParam<ParityCase> {};

TEST_P(ParityTest, SetsExactlyItsFlags) {
    termios t = Blank();
    t.c_cflag |= PARENB | PARODD | CMSPAR; // left over from an earlier setting
    ASSERT_EQ(ts::SetParity(t, GetParam().parity), 0);
    // With all three flags on beforehand, a setter that merely adds flags would fail. Even parity
    // has to clear PARODD and CMSPAR, and None has to clear all three. CMSPAR makes the parity bit
    // constant: mark with PARODD, space without it.
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(AllParities, ParityTest,
                         testing::Values(ParityCase{"None", TParity::paNone, 0},
                                         ParityCase{"Odd", TParity::paOdd, PARENB | PARODD},
                                         ParityCase{"Even", TParity::paEven, PARENB},
                                         ParityCase{"Mark", TParity::paMark,
                                                    PARENB | CMSPAR | PARODD},
                                         ParityCase{"Space", TParity::paSpace, PARENB | CMSPAR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TermiosSetup, FrameSizesAndStopBits) {
    struct Row {
        const char* name;
        TDatabits data;
        TStopbits stop;
        int result;
        tcflag_t size;
        // termios has a single bit for longer stop bits. It means 2 stop bits, or 1.5 with 5 data
        // bits, which is why 5 data with 1.5 stop expects it set while 8 data with 1.5 stop is
        // refused.
        bool cstopb;
    };
    const Row rows[] = {
        {"8 data, 2 stop", TDatabits::da8, TStopbits::sb20, 0, CS8, true},
        {"8 data, 1 stop", TDatabits::da8, TStopbits::sb10, 0, CS8, false},
        {"7 data, 1 stop", TDatabits::da7, TStopbits::sb10, 0, CS7, false},
        {"6 data, 2 stop", TDatabits::da6, TStopbits::sb20, 0, CS6, true},
        {"5 data, 1.5 stop", TDatabits::da5, TStopbits::sb15, 0, CS5, true},
        {"8 data, 1.5 stop", TDatabits::da8, TStopbits::sb15, EINVAL, CS8, false},
        {"5 data, 2 stop", TDatabits::da5, TStopbits::sb20, EINVAL, CS8, false},
        {"4 data", TDatabits::da4, TStopbits::sb10, EINVAL, CS8, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        termios t = Blank();
        // Only the frame is set here. The other settings keep their defaults, which
        // ApplyLineSettings must accept for a row to return 0.
        LineSettings s;
        s.databits = r.data;
        s.stopbits = r.stop;
        EXPECT_EQ(ts::ApplyLineSettings(t, s), r.result);
        // In refused rows the size and cstopb columns are fillers: the record is not looked at
        // after an error.
        if (r.result == 0) {
            EXPECT_EQ(t.c_cflag & CSIZE, r.size);
            EXPECT_EQ((t.c_cflag & CSTOPB) != 0, r.cstopb);
        }
    }
}

// The rows tell clearing from keeping: None must switch both handshakes off, while CTS and
// software must leave the other one alone. The refused DTR row must leave both as they were.
TEST(TermiosSetup, FlowControls) {
    struct Row {
        const char* name;
        TFlowControl flow;
        int result;
        bool rtscts;
        bool xonxoff;
    };
    // Every row starts from a record with both handshakes on.
    const Row rows[] = {
        {"none clears both", TFlowControl::fcNone, 0, false, false},
        {"CTS keeps what was read and adds RTS/CTS", TFlowControl::fcCTS, 0, true, true},
        {"software", TFlowControl::fcSoftware, 0, true, true},
        {"default keeps what was read", TFlowControl::fcDefault, 0, true, true},
        {"DTR handshake does not exist in termios", TFlowControl::fcDTR, EINVAL, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        termios t = Blank();
        t.c_cflag |= CRTSCTS;
        t.c_iflag |= IXON | IXOFF;
        EXPECT_EQ(ts::SetFlowControl(t, r.flow), r.result);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, r.rtscts);
        EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), r.xonxoff);
    }
    // The rows begin with both handshakes on, so they cannot show that a setter switches its own
    // on. This part starts with both off: software must set IXON and IXOFF, and CTS must then add
    // CRTSCTS.
    termios t = Blank();
    ASSERT_EQ(ts::SetFlowControl(t, TFlowControl::fcSoftware), 0);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), IXON | IXOFF);
    ASSERT_EQ(ts::SetFlowControl(t, TFlowControl::fcCTS), 0);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
}

// An error character of 0x00 is accepted because termios itself delivers a byte with a parity
// error as 0x00 when INPCK is set and neither IGNPAR nor PARMRK is. Another replacement, such as
// 0x3F, has no counterpart there and must give EINVAL.
TEST(TermiosSetup, OptionsThatTermiosLacksAreRefused) {
    struct Row {
        const char* name;
        TCommOptions options;
        std::uint8_t errorChar;
        int result;
    };
    const Row rows[] = {
        {"none", {}, 0, 0},
        {"parity check", {TCommOption::coParityCheck}, 0, 0},
        {"error char 0x00", {TCommOption::coParityCheck, TCommOption::coErrorChar}, 0, 0},
        {"error char 0x3F", {TCommOption::coErrorChar}, 0x3F, EINVAL},
        {"DSR sensitivity", {TCommOption::coDsrSensitivity}, 0, EINVAL},
        {"ignore XOFF", {TCommOption::coIgnoreXOff}, 0, EINVAL},
        {"null strip", {TCommOption::coNullStrip}, 0, EINVAL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        termios t = Blank();
        EXPECT_EQ(ts::SetOptions(t, r.options, r.errorChar), r.result);
        if (r.result == 0) {
            // INPCK must follow coParityCheck in both directions, so the row without options also
            // proves that it stays off.
            EXPECT_EQ((t.c_iflag & INPCK) != 0, r.options.contains(TCommOption::coParityCheck));
        }
    }
}

TEST(TermiosSetup, BinaryModePassesEveryByte) {
    termios t = Blank();
    // Switches on what would alter a byte stream. ICRNL turns CR into NL, IGNCR drops CR, and
    // ISTRIP clears the top bit, so 0x8D would arrive as 0x0D. OPOST may rewrite output, ICANON
    // holds input back until a line ends, ECHO sends input back, and ISIG turns bytes such as 0x03
    // into signals.
    t.c_iflag |= ICRNL | ISTRIP | IGNCR;
    t.c_oflag |= OPOST;
    t.c_lflag |= ICANON | ECHO | ISIG;
    LineSettings s;
    s.baudrate = TBaudrate::br4800;
    s.stopbits = TStopbits::sb20;
    s.flowControl = TFlowControl::fcNone;
    ASSERT_EQ(ts::ApplyLineSettings(t, s), 0);
    EXPECT_EQ(t.c_iflag & (ICRNL | ISTRIP | IGNCR), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // With CLOCAL the modem status lines are ignored, so a cable without a carrier signal does not
    // block the port.
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    // The XON and XOFF characters must be filled in even though this case uses no flow control.
    // The starting record holds zeros there, so the values can only come from ApplyLineSettings.
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
}

} // namespace
