/*
 * Runs program and clock transfers over a pseudo-terminal pair and compares what reaches the far
 * end with the expected bytes. The fixture owns the pair, a reader on its far end and one TComm; a
 * test hands the device path to SendProgram, SendClock or OpenLink. A Recorder passed as observer
 * shows how the bytes were split into writes and can ask for a stop. Tests of refused transfers
 * look at the line through SentBeforeNow, so they need not wait for silence.
 */
#include "editor/link/link_protocol.h"
#include "editor/serial/comm_error.h"
#include "tests/link/sample_program.h"
#include "tests/link/sent_before_now.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <gtest/gtest.h>
#include <termios.h>

using namespace lum::link;
using namespace lum::serial;
using namespace std::chrono_literals;

namespace {

// Records every progress report; may stop the transfer after `stopAfter`.
class Recorder : public TransferObserver {
public:
    void Progress(std::size_t sent, std::size_t total) override {
        reports.push_back(sent);
        this->total = total;
    }
    // With `stopAfter` empty the answer stays no; with 10 it turns to yes at the tenth report and
    // remains so, because the list only grows.
    bool CancelRequested() override { return stopAfter && reports.size() >= *stopAfter; }

    std::vector<std::size_t> reports;
    std::size_t total = 0;
    std::optional<std::size_t> stopAfter;
};

class LinkTest : public testing::Test {
protected:
    // The expected stream: kPreambleLength copies of one letter, 0x41 for a program or 0x64 for
    // the clock, then the data unchanged.
    std::vector<std::uint8_t> Expected(std::uint8_t letter,
                                       const std::vector<std::uint8_t>& data) const {
        std::vector<std::uint8_t> out(kPreambleLength, letter);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

    lum::test::PtyPair pty;
    // Must stay below `pty`: members are built in declaration order, and this initializer takes
    // the far descriptor from the pair.
    lum::test::FarEndReader far{pty.FarFd()};
    TComm comm;
};

TEST_F(LinkTest, ProgramTransferSendsPreambleThenTheImageByteByByte) {
    const auto program = lum::test::SampleProgram();
    Recorder rec;
    EXPECT_EQ(SendProgram(comm, pty.DevicePath(), program, &rec), TransferResult::Completed);
    EXPECT_FALSE(comm.Active());
    const auto expected = Expected(0x41, program);
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
    // One write, and one report, per byte.
    ASSERT_EQ(rec.reports.size(), expected.size());
    // Counts are cumulative and include the preamble, so the first image byte is reported as
    // kPreambleLength + 1.
    for (std::size_t i = 0; i < rec.reports.size(); ++i)
        ASSERT_EQ(rec.reports[i], i + 1);
    EXPECT_EQ(rec.total, expected.size());
}

TEST_F(LinkTest, LargestImageIsSentWhole) {
    std::vector<std::uint8_t> image(kMaxProgramSize);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: index 0 gives 0, while
    // index 256 gives 1792 + 1, which is 0x01 in a byte. Blocks that changed places would
    // therefore not compare equal.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    EXPECT_EQ(SendProgram(comm, pty.DevicePath(), image), TransferResult::Completed);
    const auto expected = Expected(0x41, image);
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
}

TEST_F(LinkTest, LineSettingsOfTheLink) {
    ASSERT_EQ(SendProgram(comm, pty.DevicePath(), lum::test::SampleProgram()),
              TransferResult::Completed);
    // The transfer has closed its port by now. The settings belong to the terminal and not to one
    // descriptor, so the pair's own device descriptor still shows them.
    termios t{};
    ASSERT_EQ(tcgetattr(pty.DeviceFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B4800);
    EXPECT_EQ(cfgetispeed(&t), B4800);
    // CSIZE masks a field of several bits, so the field is compared with CS8 as a whole; CSTOPB is
    // a single flag that means two stop bits when set.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);

    EXPECT_EQ(comm.DeviceName(), pty.DevicePath());
    const LinkSettings& s = kLinkSettings;
    EXPECT_EQ(comm.Baudrate(), s.baudrate);
    EXPECT_EQ(comm.Databits(), s.databits);
    EXPECT_EQ(comm.Parity(), s.parity);
    EXPECT_EQ(comm.Stopbits(), s.stopbits);
    EXPECT_EQ(comm.FlowControl(), s.flowControl);
    EXPECT_TRUE(comm.Options().empty());
    EXPECT_EQ(comm.CommChar(TCommChar::XonChar), s.xonChar);
    EXPECT_EQ(comm.CommChar(TCommChar::XoffChar), s.xoffChar);
    EXPECT_EQ(comm.CommChar(TCommChar::ErrorChar), s.otherChars);
    EXPECT_EQ(comm.CommChar(TCommChar::EofChar), s.otherChars);
    EXPECT_EQ(comm.CommChar(TCommChar::EvtChar), s.otherChars);
    EXPECT_EQ(comm.ReadBufSize(), s.bufferSize);
    EXPECT_EQ(comm.WriteBufSize(), s.bufferSize);
    EXPECT_EQ(comm.ReadTimeout(), s.timeoutMs);
    EXPECT_EQ(comm.WriteTimeout(), s.timeoutMs);
    EXPECT_EQ(comm.MonitorEvents(), s.monitorEvents);
    EXPECT_FALSE(comm.DontSynchronize());
}

TEST_F(LinkTest, ClockTransferWithChosenTime) {
    ClockSource source;
    source.fixed = ClockTime{2011, 11, 16, 14, 5, 9};
    // A chosen time must win without the clock being asked; a read would leave SendClock as a
    // logic_error and fail the test.
    source.now = []() -> ClockTime { throw std::logic_error("the clock was read"); };
    const ClockTransfer t = SendClock(comm, pty.DevicePath(), source);
    EXPECT_EQ(t.result, TransferResult::Completed);
    EXPECT_EQ(t.sent, *source.fixed);
    // Six plain binary bytes, the year by its last two digits: 2011 gives 0x0B, then month 11, day
    // 16 (0x10), 14 hours (0x0E), 5 minutes, 9 seconds.
    const auto expected = Expected(0x64, {0x0B, 0x0B, 0x10, 0x0E, 0x05, 0x09});
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
}

TEST_F(LinkTest, ComputerClockIsReadAfterThePreamble) {
    Recorder rec;
    std::size_t sentWhenRead = 0;
    ClockSource source;
    source.now = [&] {
        // Runs inside SendClock, so the last report at that moment is the number of bytes already
        // written.
        sentWhenRead = rec.reports.empty() ? 0 : rec.reports.back();
        return ClockTime{2099, 12, 31, 23, 59, 58};
    };
    const ClockTransfer t = SendClock(comm, pty.DevicePath(), source, &rec);
    EXPECT_EQ(sentWhenRead, kPreambleLength);
    EXPECT_EQ(t.sent, (ClockTime{2099, 12, 31, 23, 59, 58}));
    const auto expected = Expected(0x64, {0x63, 0x0C, 0x1F, 0x17, 0x3B, 0x3A});
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
    // The six bytes went in one write.
    EXPECT_EQ(rec.reports.size(), kPreambleLength + 1);
    EXPECT_EQ(rec.reports.back(), kPreambleLength + 6);
}

TEST_F(LinkTest, FailedOpenSendsNothingAndLeavesThePortClosed) {
    const auto program = lum::test::SampleProgram();
    try {
        SendProgram(comm, "/dev/lum-no-such-port", program);
        FAIL() << "no error";
    } catch (const EComError& e) {
        EXPECT_EQ(e.Function(), "CreateFile");
    }
    EXPECT_FALSE(comm.Active());
    // Another program holds the port.
    TComm holder;
    // The second TComm keeps the device open during the next call, and SendClock must then throw
    // instead of sharing the line.
    holder.SetDeviceName(pty.DevicePath());
    holder.Open();
    EXPECT_THROW(SendClock(comm, pty.DevicePath(), {}), EComError);
    EXPECT_FALSE(comm.Active());
    holder.Close();
    EXPECT_TRUE(lum::test::SentBeforeNow(pty, far).empty());
}

TEST_F(LinkTest, ImageSizeIsCheckedBeforeThePortIsTouched) {
    const std::vector<std::uint8_t> tooBig(kMaxProgramSize + 1, 0x20);
    EXPECT_THROW(SendProgram(comm, pty.DevicePath(), tooBig), std::invalid_argument);
    EXPECT_THROW(SendProgram(comm, pty.DevicePath(), {}), std::invalid_argument);
    // A TComm nobody has set up carries this name; getting past the size check would have replaced
    // it with the device path.
    EXPECT_EQ(comm.DeviceName(), "Com2") << "the link settings were applied";
    EXPECT_TRUE(lum::test::SentBeforeNow(pty, far).empty());
}

TEST_F(LinkTest, CancelStopsBetweenBytesAndClosesThePort) {
    Recorder rec;
    rec.stopAfter = 10;
    EXPECT_EQ(SendProgram(comm, pty.DevicePath(), lum::test::SampleProgram(), &rec),
              TransferResult::Cancelled);
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(rec.reports.size(), 10u);
    // The preamble is longer than ten bytes, so a stop this early leaves nothing but its letter on
    // the line.
    EXPECT_EQ(far.WaitFor(10, 30s), std::vector<std::uint8_t>(10, 0x41));
}

TEST_F(LinkTest, ReceivedBytesAreReadAndDropped) {
    OpenLink(comm, pty.DevicePath());
    ASSERT_TRUE(comm.Active());
    pty.SendFromFar("answer");
    // The step is empty so that no event is dispatched here: the bytes have to be seen in the
    // queue before the handler can drop them. The result is not looked at, since the assertion
    // below also catches a timeout.
    lum::test::WaitUntil([&] { return comm.InQueCount() > 0; }, [] {}, 30s);
    ASSERT_GT(comm.InQueCount(), 0);
    // The owner runs the handed-over event: the handler empties the queue.
    EXPECT_TRUE(comm.Dispatcher().ProcessUntil([&] { return comm.InQueCount() == 0; },
                                               std::chrono::steady_clock::now() + 30s));
    CloseLink(comm);
    EXPECT_FALSE(comm.Active());
}

} // namespace
