/*
 * Exercises a serial port against a pseudo-terminal: its defaults, opening and closing, settings,
 * reading, writing and purging. The port opens the device end, while the test sends and reads at
 * the far end and asks the terminal driver which settings have arrived. Many cases check what is
 * left after a refusal: the old settings, a closed port, or a port that can be opened again.
 * Errors carry the name of a Windows call with a system error code, and the tests compare both.
 */
#include "editor/serial/comm_connect.h"
#include "editor/serial/comm_device.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace lum::serial;
using namespace std::chrono_literals;

namespace {

// The port is named but left closed, since several settings can be changed just while it is
// closed. The pseudo-terminal is declared first, so it outlives the port.
class CommTest : public testing::Test {
protected:
    void SetUp() override { comm.SetDeviceName(pty.DevicePath()); }

    // Asks the driver through the pseudo-terminal's own descriptor, so it shows what has arrived
    // there and not what the port remembers. The result is a termios code such as B4800, not the
    // number 4800.
    speed_t DeviceSpeed() const {
        termios t{};
        tcgetattr(pty.DeviceFd(), &t);
        return cfgetospeed(&t);
    }
    tcflag_t DeviceCflag() const {
        termios t{};
        tcgetattr(pty.DeviceFd(), &t);
        return t.c_cflag;
    }

    lum::test::PtyPair pty;
    TComm comm;
};

// Gives the text of a connection error, which includes EComError. Other exceptions pass through
// and fail the test; with no exception at all, the fixed text makes the comparison fail.
template <typename F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EConnectError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CommDefaults, AreThoseOfANewComponent) {
    TComm c;
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.Baudrate(), TBaudrate::br9600);
    EXPECT_EQ(c.Parity(), TParity::paNone);
    EXPECT_EQ(c.Stopbits(), TStopbits::sb10);
    EXPECT_EQ(c.Databits(), TDatabits::da8);
    EXPECT_TRUE(c.Options().empty());
    EXPECT_EQ(c.FlowControl(), TFlowControl::fcDefault);
    EXPECT_EQ(c.CommChar(TCommChar::XonChar), 0x11);
    EXPECT_EQ(c.CommChar(TCommChar::XoffChar), 0x13);
    EXPECT_EQ(c.CommChar(TCommChar::EvtChar), 0x00);
    EXPECT_EQ(c.ReadTimeout(), 1000);
    EXPECT_EQ(c.WriteTimeout(), 1000);
    EXPECT_EQ(c.ReadBufSize(), 4096);
    EXPECT_EQ(c.WriteBufSize(), 2048);
    EXPECT_EQ(c.MonitorEvents(), ALL_COMM_EVENTS);
    EXPECT_FALSE(c.DontSynchronize());
    EXPECT_EQ(c.DeviceName(), "Com2");
}

// A bare name gets the /dev/ prefix; the two names that contain a slash stay as they are.
TEST(CommDevicePath, BareNamesLiveInDev) {
    EXPECT_EQ(CommDevicePath("ttyS0"), "/dev/ttyS0");
    EXPECT_EQ(CommDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(CommDevicePath("./port"), "./port");
}

TEST_F(CommTest, WhileClosed) {
    // A closed port reports -1, which keeps it apart from an open port with an empty queue, which
    // reports 0.
    EXPECT_EQ(comm.InQueCount(), -1);
    // Unlike reading and writing, purging a closed port is no error: an exception here would fail
    // the test.
    comm.PurgeIn();
    comm.PurgeOut();
    EXPECT_EQ(MessageOf([&] { comm.SetSignal(TCommSignal::csDTR, true); }),
              "Connection is inactive");
    char b = 0;
    EXPECT_THROW(comm.Write(&b, 1), EComError);
    EXPECT_THROW(comm.Read(&b, 1), EComError);
    // Closing a closed component does nothing.
    int closes = 0;
    comm.BeforeClose = [&](TConnection&) { ++closes; };
    comm.Close();
    EXPECT_EQ(closes, 0);
}

TEST_F(CommTest, FixedSettingsRefuseChangeWhileOpen) {
    comm.Open();
    ASSERT_TRUE(comm.Active());
    EXPECT_EQ(MessageOf([&] { comm.SetDeviceName("ttyS9"); }), "Connection is active");
    EXPECT_EQ(MessageOf([&] { comm.SetReadBufSize(1); }), "Connection is active");
    EXPECT_EQ(MessageOf([&] { comm.SetWriteBufSize(1); }), "Connection is active");
    EXPECT_EQ(MessageOf([&] { comm.SetMonitorEvents({}); }), "Connection is active");
    // A refused change must leave the old value behind.
    EXPECT_EQ(comm.DeviceName(), pty.DevicePath());
    comm.Close();
    comm.SetReadBufSize(1);
    EXPECT_EQ(comm.ReadBufSize(), 1);
}

TEST_F(CommTest, OpenTwiceAndCloseTwiceDoNothing) {
    int opens = 0;
    int closes = 0;
    comm.BeforeOpen = [&](TConnection&) { ++opens; };
    comm.AfterClose = [&](TConnection&) { ++closes; };
    comm.Open();
    comm.Open();
    EXPECT_EQ(opens, 1);
    comm.Close();
    comm.Close();
    EXPECT_EQ(closes, 1);
    comm.Open(); // released completely: it opens again
    EXPECT_TRUE(comm.Active());
}

// Activating a port while it loads is just remembered; the end of loading carries it out.
TEST_F(CommTest, LoadingOpensOnlyWhenDone) {
    comm.BeginLoading();
    comm.SetActive(true);
    EXPECT_FALSE(comm.Active());
    comm.EndLoading();
    EXPECT_TRUE(comm.Active());
}

TEST_F(CommTest, PortIsExclusive) {
    comm.Open();
    TComm second;
    second.SetDeviceName(pty.DevicePath());
    try {
        second.Open();
        FAIL() << "a second open succeeded";
    } catch (const EComError& e) {
        EXPECT_EQ(e.Function(), "CreateFile");
        EXPECT_EQ(e.Code(), EBUSY);
    }
    EXPECT_FALSE(second.Active());
    // The claim on the device ends with the close, so the second port can now have it.
    comm.Close();
    second.Open();
    EXPECT_TRUE(second.Active());
}

TEST(CommOpenFailure, NotACharacterDeviceLeavesItClosed) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("lum_serial_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "plain";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const auto fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // Both paths exist, so the failure comes from the check of the file's kind and not from a
    // missing name. Afterwards the port must be as closed as before, with a queue count of -1.
    for (const auto& path : {file, fifo}) {
        SCOPED_TRACE(path.string());
        TComm c;
        c.SetDeviceName(path.string());
        try {
            c.Open();
            FAIL() << "opened";
        } catch (const EComError& e) {
            EXPECT_EQ(e.Function(), "GetFileType");
            EXPECT_EQ(std::string(e.what()), "Error " + std::to_string(ENOTTY) + " " +
                                                 SystemErrorText(ENOTTY) +
                                                 " in function: GetFileType");
        }
        EXPECT_FALSE(c.Active());
        EXPECT_EQ(c.InQueCount(), -1);
    }
    // A fifo left behind would make mkfifo fail in a later run that gets the same process id.
    std::filesystem::remove_all(dir);
}

TEST(CommOpenFailure, MissingDeviceNamesTheCallAndTheCause) {
    TComm c;
    c.SetDeviceName("/dev/lum-no-such-port");
    // The 2 is the value of ENOENT, written out to pin the message as a user sees it.
    EXPECT_EQ(MessageOf([&] { c.Open(); }),
              "Error 2 " + SystemErrorText(ENOENT) + " in function: CreateFile");
    EXPECT_FALSE(c.Active());
}

TEST_F(CommTest, ReadWithEmptyQueueReturnsAtOnce) {
    // A read that waited would wait the whole minute; half of it tells the
    // two apart however slow the machine.
    comm.SetReadTimeout(60000);
    comm.Open();
    char buf[16];
    const auto start = std::chrono::steady_clock::now();
    // An empty queue gives 0 bytes and no error.
    EXPECT_EQ(comm.Read(buf, sizeof buf), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the read waited";
    EXPECT_EQ(comm.InQueCount(), 0);
}

TEST_F(CommTest, ReadGivesWhatArrived) {
    comm.Open();
    pty.SendFromFar("hello");
    std::string got;
    // Asks for up to 16 bytes each time and appends what is there, so "hello" may arrive in parts.
    lum::test::WaitUntil([&] { return got.size() >= 5; }, [&] { got += comm.ReadString(16); }, 30s);
    EXPECT_EQ(got, "hello");
}

TEST_F(CommTest, WriteThatCannotFinishReturnsZero) {
    comm.SetWriteTimeout(100);
    comm.Open();
    // Nobody reads the far end: the pseudo-terminal's buffer fills and the
    // write cannot finish.
    const std::vector<char> big(1 << 20, 'x');
    // 1 << 20 is 1048576 bytes. After 100 ms the write gives up and reports 0, although the
    // terminal's buffer has taken a part of them.
    EXPECT_EQ(comm.Write(big.data(), big.size()), 0u);
}

TEST_F(CommTest, WriteReachesTheFarEnd) {
    lum::test::FarEndReader far(pty.FarFd());
    comm.Open();
    EXPECT_EQ(comm.WriteString("\x01\x02\x03"), 3u);
    EXPECT_EQ(far.WaitFor(3, 30s), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Settings made before the open are applied by it; a setting made on the open port is applied by
// the setter itself.
TEST_F(CommTest, SettingsReachTheDeviceAtOnce) {
    comm.SetBaudrate(TBaudrate::br4800);
    comm.SetStopbits(TStopbits::sb20);
    comm.Open();
    EXPECT_EQ(DeviceSpeed(), B4800);
    EXPECT_NE(DeviceCflag() & CSTOPB, 0u);
    comm.SetBaudrate(TBaudrate::br19200);
    EXPECT_EQ(DeviceSpeed(), B19200);
}

TEST_F(CommTest, RefusedSettingChangesNothing) {
    comm.Open();
    struct Row {
        const char* name;
        std::function<void()> change;
    };
    // A rate termios lacks, and a frame the pseudo-terminal driver quietly
    // turns back into 8 bits without parity.
    const Row rows[] = {
        {"baud rate 14400", [&] { comm.SetBaudrate(TBaudrate::br14400); }},
        {"7 data bits", [&] { comm.SetDatabits(TDatabits::da7); }},
        {"even parity", [&] { comm.SetParity(TParity::paEven); }},
        {"DTR handshake", [&] { comm.SetFlowControl(TFlowControl::fcDTR); }},
    };
    // All rows use the same open port, so a setting left behind by one refusal would also show in
    // the rows after it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.change();
            FAIL() << "accepted";
        } catch (const EComError& e) {
            EXPECT_EQ(e.Function(), "SetCommState");
            EXPECT_EQ(e.Code(), EINVAL);
        }
        // Checks both sides: the values the port remembers and the speed the driver has.
        EXPECT_EQ(comm.Baudrate(), TBaudrate::br9600);
        EXPECT_EQ(comm.Databits(), TDatabits::da8);
        EXPECT_EQ(comm.Parity(), TParity::paNone);
        EXPECT_EQ(comm.FlowControl(), TFlowControl::fcDefault);
        EXPECT_EQ(DeviceSpeed(), B9600);
        EXPECT_TRUE(comm.Active());
    }
}

// The rate is accepted while the port is closed and refused when the open applies it. The open
// must then undo itself, so that the same port opens with a rate the device has.
TEST_F(CommTest, RefusedSettingFailsTheOpenAndReleasesThePort) {
    comm.SetBaudrate(TBaudrate::br256000);
    try {
        comm.Open();
        FAIL() << "opened";
    } catch (const EComError& e) {
        EXPECT_EQ(e.Function(), "SetCommState");
    }
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(comm.InQueCount(), -1);
    comm.SetBaudrate(TBaudrate::br4800);
    comm.Open();
    EXPECT_TRUE(comm.Active());
}

TEST_F(CommTest, SignalsOnADeviceWithoutModemLines) {
    comm.Open();
    // A pseudo-terminal has no DTR or RTS: driving them is accepted and does
    // nothing, as a break on it does.
    comm.SetSignal(TCommSignal::csDTR, false);
    comm.SetSignal(TCommSignal::csRTS, true);
    comm.SetSignal(TCommSignal::csBreak, true);
    comm.SetSignal(TCommSignal::csBreak, false);
    comm.SetSignal(TCommSignal::csXonXoff, false);
    comm.SetSignal(TCommSignal::csXonXoff, true);
    // Shows that output still flows after the breaks and the XON/XOFF signals.
    EXPECT_EQ(comm.WriteString("ok"), 2u);
}

TEST_F(CommTest, PurgeDropsPendingInput) {
    comm.Open();
    pty.SendFromFar("abc");
    // The bytes need a moment to cross the pseudo-terminal. A purge before they arrive would find
    // nothing to drop.
    lum::test::WaitUntil([&] { return comm.InQueCount() >= 3; }, [] {}, 30s);
    ASSERT_EQ(comm.InQueCount(), 3);
    comm.PurgeIn();
    EXPECT_EQ(comm.InQueCount(), 0);
}

} // namespace
