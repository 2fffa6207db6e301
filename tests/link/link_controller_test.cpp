/*
 * Drives a link controller through whole transfers and checks what reaches the other end, what the
 * status says and which prompts were raised. A typical test writes a program file, sets the port
 * and options, clicks a command, then polls until the transfer stops running and compares the
 * received bytes with the expected preamble and data. One fixture puts a pseudo-terminal pair
 * behind the port, the other uses socket addresses served on the loopback interface. Prompts are
 * recorded and answered from a preset value, so that value has to be in place before the step that
 * may ask.
 */
#include "editor/link/link_controller.h"
#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "editor/link/port_problem.h"
#include "editor/serial/telnet_com_port.h"
#include "tests/link/sample_program.h"
#include "tests/link/sent_before_now.h"
#include "tests/support/named_case.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recorded_link_prompts.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace lum::link;
using namespace std::chrono_literals;
using lum::test::Named;

namespace {

// Builds the expected wire image: the whole buffer is filled with the command letter, then
// everything past the preamble is overwritten with the data. For data {0x05} that gives
// kPreambleLength copies of the letter followed by one byte 0x05.
std::vector<std::uint8_t> Preambled(std::uint8_t letter, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(kPreambleLength + data.size(), letter);
    std::copy(data.begin(), data.end(), out.begin() + kPreambleLength);
    return out;
}

void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    lum::test::writeFile(p, std::string(bytes.begin(), bytes.end()));
}

// Member order matters here. The controller is declared last because it takes the directory and
// the prompts at construction and its check callback uses the counters above it; being last, it is
// also destroyed first.
class LinkControllerTest : public testing::Test {
protected:
    LinkControllerTest() {
        link.FormCreate({}, ClockTime{2011, 11, 16, 14, 5, 9});
        link.ComboBox1Change(pty.DevicePath());
    }

    // Polls the controller while waiting, since the tests read the final status and prompts only
    // after the transfer has been seen to end. A false result means it was still running when the
    // wait gave up.
    bool RunToEnd() {
        return lum::test::WaitUntil([&] { return !link.TransferRunning(); }, [&] { link.Poll(); });
    }

    std::filesystem::path Program() const { return dir.path() / "cmpres8.dat"; }

    lum::test::TempDir dir;
    lum::test::PtyPair pty;
    lum::test::FarEndReader far{pty.FarFd()};
    lum::test::RecordedPrompts prompts;
    int checks = 0;
    bool checkSucceeds = true;
    // Optional hook run from inside the check callback, that is, while the controller is still in
    // the middle of a click. It lets a test issue commands at that moment.
    std::function<void()> duringCheck;
    LinkController link{[this] {
                            ++checks;
                            if (duringCheck)
                                duringCheck();
                            return checkSucceeds;
                        },
                        dir.path(), prompts};
};

TEST_F(LinkControllerTest, AtStartThePortIsClosedAndBothCommandsAreEnabled) {
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_TRUE(link.CheckBeforeUpload());
    EXPECT_TRUE(link.SystemClock());
    EXPECT_FALSE(link.ClockFieldsEnabled());
    // With the system clock ticked and nothing sent yet, the fields still hold the time handed to
    // FormCreate.
    EXPECT_EQ(link.ClockFields(), (ClockTime{2011, 11, 16, 14, 5, 9}));
}

TEST_F(LinkControllerTest, UploadChecksThenSendsPreambleAndTheFileAndEndsClosed) {
    const auto program = lum::test::SampleProgram();
    WriteBytes(Program(), program);
    link.btnUploadClick();
    // The count is already 1 before any polling, so the check runs to its end inside the click and
    // the transfer starts after it.
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(link.TransferRunning());
    EXPECT_FALSE(link.ButtonsEnabled());
    EXPECT_FALSE(link.PortChoiceEnabled());
    ASSERT_TRUE(RunToEnd());
    const auto expected = Preambled(kProgramCommand, program);
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_EQ(link.StatusText(), texts::kUploadDone);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.warnings.empty());
}

TEST_F(LinkControllerTest, CommandsGivenWhileTheCheckRunsAreIgnored) {
    WriteBytes(Program(), {0x05});
    // Both commands are issued from within the outer click. If the nested upload were accepted it
    // would run the check again, which would call this hook again, so the count of 1 below also
    // proves there was no recursion.
    duringCheck = [this] {
        link.btnUploadClick();
        link.btnSetupTimeClick();
    };
    link.btnUploadClick();
    EXPECT_EQ(checks, 1);
    ASSERT_TRUE(RunToEnd());
    // One upload, and nothing after it.
    EXPECT_EQ(lum::test::SentBeforeNow(pty, far), Preambled(kProgramCommand, {0x05}));
}

// The editor's check rewrites cmpres8.dat in batches inside the window's
// own loop: an upload asked for meanwhile would send a half-written program.
class UploadDuringTheEditorsCheck : public LinkControllerTest,
                                    public testing::WithParamInterface<Named<bool>> {};

TEST_P(UploadDuringTheEditorsCheck, IsRefusedWithoutReadingTheProgram) {
    WriteBytes(Program(), {0x05});
    // Run with the box ticked and unticked: the refusal must not depend on it, because an upload
    // without its own check would read the same file while it is being rewritten.
    link.SetCheckBeforeUpload(GetParam().value);
    link.SetCheckRunning([] { return true; });
    link.btnUploadClick();
    ASSERT_EQ(prompts.warnings.size(), 1u);
    EXPECT_EQ(prompts.warnings[0], texts::kWaitForCheck);
    EXPECT_TRUE(prompts.questions.empty()); // no "send anyway?"
    // The refusal comes before the controller's own check is started, so the counter stays at zero
    // even with the box ticked.
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_EQ(far.Count(), 0u);

    // Once the check has ended the same click uploads.
    link.SetCheckRunning([] { return false; });
    // Only the running-check callback was replaced since the refusal, which shows that it is asked
    // again at each click and that the refusal left no state behind.
    link.btnUploadClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(far.WaitFor(kPreambleLength + 1, 30s), Preambled(kProgramCommand, {0x05}));
}

INSTANTIATE_TEST_SUITE_P(CheckBox, UploadDuringTheEditorsCheck,
                         testing::Values(Named<bool>{"check before upload ticked", true},
                                         Named<bool>{"check before upload unticked", false}),
                         lum::test::caseName);

TEST_F(LinkControllerTest, FailedCheckAsksAndNoSendsNothing) {
    WriteBytes(Program(), lum::test::SampleProgram());
    checkSucceeds = false;
    // Set before the click because the question is asked within it: the recorded question is
    // examined straight afterwards, with no polling.
    prompts.answer = false;
    link.btnUploadClick();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], texts::kSendAnyway);
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_TRUE(lum::test::SentBeforeNow(pty, far).empty());
}

TEST_F(LinkControllerTest, ANewCommandClearsTheEarlierResult) {
    // A finished clock command leaves its success text in the status. The upload that follows is
    // declined at the question and so has no result of its own, which makes an empty status proof
    // that the old text was cleared.
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(link.StatusText(), texts::kClockDone);
    WriteBytes(Program(), lum::test::SampleProgram());
    checkSucceeds = false;
    prompts.answer = false;
    link.btnUploadClick();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(link.StatusText(), "");
    EXPECT_EQ(link.StatusDetail(), "");
}

// An upload that sends the file as it stands, without a check or after a
// failed one the user chose to send anyway.
struct AsItStandsCase {
    std::vector<std::uint8_t> program;
    bool checkBeforeUpload;
    bool checkSucceeds;
    bool answer; // to "send anyway?"
    // Expected number of check runs: 0 when the box is unticked, 1 when it is ticked.
    int checks;
    // Expected number of questions; one is asked only in the case where the check ran and failed.
    std::size_t questions;
};

// Fills the largest accepted image with a pattern that does not simply repeat every 256 bytes, so
// a lost or doubled block would be noticed. Index 1 gives 13, while index 257 gives 3341 + 1 =
// 3342, which is 14 after the cast to a byte.
std::vector<std::uint8_t> LargestProgram() {
    std::vector<std::uint8_t> image(kMaxProgramSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 13 + i / 257);
    return image;
}

class SentAsItStands : public LinkControllerTest,
                       public testing::WithParamInterface<Named<AsItStandsCase>> {};

TEST_P(SentAsItStands, WholeAfterThePreamble) {
    const AsItStandsCase& c = GetParam().value;
    WriteBytes(Program(), c.program);
    link.SetCheckBeforeUpload(c.checkBeforeUpload);
    checkSucceeds = c.checkSucceeds;
    // Matters only in the failed-check case; the other cases expect no question and leave it
    // false.
    prompts.answer = c.answer;
    link.btnUploadClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(prompts.questions.size(), c.questions);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(far.WaitFor(kPreambleLength + c.program.size(), 60s),
              Preambled(kProgramCommand, c.program));
}

// The largest program is included as the upper bound that must still go through; one byte more is
// refused in the RefusedProgramFile cases.
INSTANTIATE_TEST_SUITE_P(
    Upload, SentAsItStands,
    testing::Values(Named<AsItStandsCase>{"two bytes with the check unticked",
                                          {{0x01, 0x02}, false, true, false, 0, 0}},
                    Named<AsItStandsCase>{"the largest program with the check unticked",
                                          {LargestProgram(), false, true, false, 0, 0}},
                    Named<AsItStandsCase>{"a failed check answered yes",
                                          {{0x07}, true, false, true, 1, 1}}),
    lum::test::caseName);

struct FileCase {
    std::size_t size; // SIZE_MAX: no file at all
    const char* message;
};

class RefusedProgramFile : public LinkControllerTest,
                           public testing::WithParamInterface<Named<FileCase>> {};

TEST_P(RefusedProgramFile, ShowsItsMessageAndLeavesThePortAlone) {
    const FileCase& c = GetParam().value;
    // SIZE_MAX stands for a missing file: nothing is written and the fixture's fresh directory
    // stays without cmpres8.dat. Testing it first also keeps the vector from being built with that
    // size.
    if (c.size != SIZE_MAX)
        WriteBytes(Program(), std::vector<std::uint8_t>(c.size, 0x11));
    link.btnUploadClick();
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_FALSE(link.PortOpen());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], c.message);
    // Nothing at the far end confirms that the file is judged before any preamble goes out.
    EXPECT_TRUE(lum::test::SentBeforeNow(pty, far).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedProgramFile,
    testing::Values(Named<FileCase>{"no cmpres8.dat", {SIZE_MAX, texts::kNoProgram}},
                    Named<FileCase>{"one byte above the largest program",
                                    {kMaxProgramSize + 1, texts::kProgramTooLarge}}),
    lum::test::caseName);

// An empty file is treated apart from a missing one: no transfer starts, yet no error is shown
// either.
TEST_F(LinkControllerTest, EmptyFileDoesNothing) {
    WriteBytes(Program(), {});
    link.btnUploadClick();
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(link.ButtonsEnabled());
}

// The clock set from the date and time fields. A running editor's check
// does not concern it: the record is made from the fields, not read from
// the check's files.
struct FieldsCase {
    bool checkRunning;
    ClockTime fields;
    // The six data bytes expected after the preamble: year within the century, month, day, hour,
    // minute, second. The year 2099 becomes 99 and 2030 becomes 30.
    std::vector<std::uint8_t> record;
};

class ClockFromTheFields : public LinkControllerTest,
                           public testing::WithParamInterface<Named<FieldsCase>> {};

TEST_P(ClockFromTheFields, SendsThemUnchanged) {
    const FieldsCase& c = GetParam().value;
    if (c.checkRunning)
        link.SetCheckRunning([] { return true; });
    // Unticking the system clock comes first: it enables the fields and keeps the values set next
    // from being replaced by the current time when the command runs.
    link.CheckBox1Click(false);
    EXPECT_TRUE(link.ClockFieldsEnabled());
    link.SetClockFields(c.fields);
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(far.WaitFor(kPreambleLength + 6, 30s), Preambled(kClockCommand, c.record));
    EXPECT_EQ(link.ClockFields(), c.fields);
    EXPECT_EQ(link.StatusText(), texts::kClockDone);
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_TRUE(prompts.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockFromTheFields,
                         testing::Values(
                             Named<FieldsCase>{
                                 "while idle",
                                 {false, {2099, 12, 31, 23, 59, 58}, {99, 12, 31, 23, 59, 58}}},
                             Named<FieldsCase>{"while the editor's check runs",
                                               {true, {2030, 1, 2, 3, 4, 5}, {30, 1, 2, 3, 4, 5}}}),
                         lum::test::caseName);

TEST_F(LinkControllerTest, ClockWithTheSystemClockShowsWhatWasSent) {
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    const auto got = far.WaitFor(kPreambleLength + 6, 30s);
    ASSERT_EQ(got.size(), kPreambleLength + 6);
    const ClockTime shown = link.ClockFields();
    // The time sent cannot be known beforehand, so the last six bytes are compared with a record
    // made from the fields as they stand after the transfer.
    const std::vector<std::uint8_t> record(got.end() - 6, got.end());
    const ClockRecord expected = MakeClockRecord(shown);
    EXPECT_EQ(record, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    // Without this the test would also pass if the controller had sent the old field values
    // instead of the system time.
    EXPECT_NE(shown, (ClockTime{2011, 11, 16, 14, 5, 9}));
}

TEST_F(LinkControllerTest, StopEndsTheTransferAndLeavesThePortClosed) {
    // The largest program keeps the transfer going long enough for the stop to arrive in the
    // middle of it.
    WriteBytes(Program(), std::vector<std::uint8_t>(kMaxProgramSize, 0x22));
    link.SetCheckBeforeUpload(false);
    link.btnUploadClick();
    // Waits for some bytes at the far end so that the stop hits a transfer already sending.
    // Nothing polls during this wait, so these bytes must leave without the help of Poll.
    ASSERT_TRUE(far.WaitFor(100, 30s).size() >= 100);
    link.CloseCommButtonClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_EQ(link.StatusText(), texts::kStopped);
    // Fewer bytes than the full image prove that the stop cut the sending short and did not merely
    // change the status.
    EXPECT_LT(lum::test::SentBeforeNow(pty, far).size(), kPreambleLength + kMaxProgramSize);
    EXPECT_TRUE(prompts.errors.empty());
}

struct OpenFailureCase {
    const char* port;
    const char* message;  // how the error begins
    const char* function; // the failed call the error names
};

class FailedOpen : public LinkControllerTest,
                   public testing::WithParamInterface<Named<OpenFailureCase>> {};

TEST_P(FailedOpen, TellsPortAndCauseAndKeepsButtonsUntilStop) {
    const OpenFailureCase& c = GetParam().value;
    WriteBytes(Program(), {0x01});
    link.ComboBox1Change(c.port);
    link.SetCheckBeforeUpload(false);
    link.btnUploadClick();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(prompts.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the error begins
    // with the expected text; whatever follows it is left open.
    EXPECT_EQ(prompts.errors[0].rfind(c.message, 0), 0u) << prompts.errors[0];
    EXPECT_NE(prompts.errors[0].find(c.function), std::string::npos) << prompts.errors[0];
    EXPECT_FALSE(link.PortOpen());
    // The transfer is over but the commands stay disabled after a failed open, until Stop is
    // pressed or another port is chosen.
    EXPECT_FALSE(link.ButtonsEnabled());
    link.CloseCommButtonClick();
    EXPECT_TRUE(link.ButtonsEnabled());
}

// The two cases fail at different steps: the missing path fails when it is opened, while /dev/null
// opens but rejects the serial settings, so the error names another call.
INSTANTIATE_TEST_SUITE_P(
    Ports, FailedOpen,
    testing::Values(Named<OpenFailureCase>{"no such device",
                                           {"/dev/no-such-port-here",
                                            "Порт /dev/no-such-port-here не найден", "CreateFile"}},
                    Named<OpenFailureCase>{"a device that is no terminal",
                                           {"/dev/null",
                                            "Порт /dev/null не является последовательным портом",
                                            "SetCommTimeouts"}}),
    lum::test::caseName);

TEST_F(LinkControllerTest, ChangingThePortWhileIdleReenablesTheCommands) {
    // A failed open is used to get the commands disabled with no transfer running, the state from
    // which choosing a port must release them.
    link.ComboBox1Change("/dev/no-such-port-here");
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(link.ButtonsEnabled());
    link.ComboBox1Change(pty.DevicePath());
    EXPECT_TRUE(link.ButtonsEnabled());
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(LinkControllerTest, HeldLineIsShownWhileItLastsAndEndsWithAWarning) {
    WriteBytes(Program(), std::vector<std::uint8_t>(kMaxProgramSize, 0x33));
    link.SetCheckBeforeUpload(false);
    link.btnUploadClick();
    // The hold is applied only after a full preamble's worth of bytes has arrived, so the line is
    // known to have worked before it stops.
    ASSERT_GE(far.WaitFor(kPreambleLength, 30s).size(), kPreambleLength);
    // The uploader's side of the line stops taking bytes for a while.
    ASSERT_EQ(tcflow(pty.DeviceFd(), TCOOFF), 0);
    const auto held = [&] { return link.StatusText().find("Линия стоит") != std::string::npos; };
    // The outcome is kept in a variable and judged after output is resumed, so the line is running
    // again before anything is reported.
    const bool shown = lum::test::WaitUntil(
        held, [&] { link.Poll(); }, 5s);
    // The held write runs out of its time-out and its byte is counted while
    // the line still stands: the count in the status moves on.
    const std::string firstShown = link.StatusText();
    // Both conditions are needed: the status must still show the held line and its text must have
    // changed, otherwise a status that changed because the hold ended would count too.
    const bool writeTimedOut = lum::test::WaitUntil(
        [&] { return held() && link.StatusText() != firstShown; }, [&] { link.Poll(); }, 30s);
    ASSERT_EQ(tcflow(pty.DeviceFd(), TCOON), 0);
    EXPECT_TRUE(shown) << link.StatusText();
    EXPECT_TRUE(writeTimedOut) << link.StatusText();
    // Gives the held-line note time to disappear before the stop. The result is not checked, as
    // the test is about the final warning.
    lum::test::WaitUntil([&] { return link.StatusText().find("Линия") == std::string::npos; },
                         [&] { link.Poll(); }, 5s);
    link.CloseCommButtonClick();
    ASSERT_TRUE(RunToEnd());
    // Stopped by the user: still told that bytes may be missing.
    ASSERT_EQ(prompts.warnings.size(), 1u);
    EXPECT_NE(prompts.warnings[0].find("повреждённую программу"), std::string::npos);
    EXPECT_EQ(prompts.warnings[0].rfind("Передача остановлена.", 0), 0u) << prompts.warnings[0];
}

TEST_F(LinkControllerTest, ClosingDuringATransferAsksAndNoLetsItGoOn) {
    WriteBytes(Program(), std::vector<std::uint8_t>(kMaxProgramSize, 0x44));
    link.SetCheckBeforeUpload(false);
    link.btnUploadClick();
    prompts.answer = false;
    // Answering no must leave the transfer untouched; the same call with yes has to end it before
    // returning, since no polling follows.
    EXPECT_FALSE(link.ConfirmClose());
    EXPECT_TRUE(link.TransferRunning());
    prompts.answer = true;
    EXPECT_TRUE(link.ConfirmClose());
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(prompts.questions.size(), 2u);
}

// Closing is split into two steps: AskToClose only obtains the user's consent, and StopForClose
// does the stopping. A close that is given up between them therefore costs no transfer.
TEST_F(LinkControllerTest, AskingToCloseLeavesTheTransferUntilTheCloseIsCertain) {
    WriteBytes(Program(), std::vector<std::uint8_t>(kMaxProgramSize, 0x44));
    link.SetCheckBeforeUpload(false);
    link.btnUploadClick();
    prompts.answer = true;
    EXPECT_TRUE(link.AskToClose());
    EXPECT_TRUE(link.TransferRunning());
    link.StopForClose();
    EXPECT_FALSE(link.TransferRunning());
    EXPECT_FALSE(link.PortOpen());
    // Comparing the whole list shows that StopForClose did not ask a second time.
    EXPECT_EQ(prompts.questions, std::vector<std::string>{texts::kStopAndClose});
}

TEST_F(LinkControllerTest, ClosingWhileIdleAsksNothing) {
    EXPECT_TRUE(link.ConfirmClose());
    EXPECT_TRUE(prompts.questions.empty());
}

} // namespace

namespace {

// The link window's port box given a serial device server's address.
class NetworkLinkTest : public testing::Test {
protected:
    NetworkLinkTest() {
        link.FormCreate({}, ClockTime{2011, 11, 16, 14, 5, 9});
        // With the system clock off, the clock command sends the fixed time set above, so the
        // expected record is known: 11, 11, 16, 14, 5, 9.
        link.CheckBox1Click(false);
    }

    bool RunToEnd() {
        return lum::test::WaitUntil([&] { return !link.TransferRunning(); }, [&] { link.Poll(); });
    }

    // A hundred times the sign's line keeps the transfer short; read when
    // the controller's port is made.
    const int fastPace = setenv("LUMCRAFT8_NET_PACE", "480000", 1);
    lum::test::TempDir dir;
    lum::test::RecordedPrompts prompts;
    // Declared after fastPace because members are initialised in declaration order: the
    // environment variable has to be set before the controller is constructed.
    LinkController link{[] { return true; }, dir.path(), prompts};
};

TEST_F(NetworkLinkTest, ATypedAddressIsUsedAndRememberedOnceItWorked) {
    lum::test::CollectingServer server;
    const std::string address = server.Url("socket");
    link.ComboBox1Change(address);
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(link.StatusText(), texts::kClockDone);
    EXPECT_EQ(server.Received(), Preambled(kClockCommand, {11, 11, 16, 14, 5, 9}));
    // The address typed in is added at the end of the port list once the transfer has succeeded.
    EXPECT_EQ(link.Ports().back(), address);
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(NetworkLinkTest, ARefusedConnectionIsToldInRussianAndNotRemembered) {
    // Binding a listener and closing it again yields an address where nobody is listening, so the
    // connection is refused at once instead of depending on some fixed port being free.
    lum::test::LoopbackListener gone;
    const std::string where = gone.Where();
    gone.Close();
    const std::size_t before = link.Ports().size();
    link.ComboBox1Change("socket://" + where);
    link.btnSetupTimeClick();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0],
              "Узел " + where + " отказал в соединении: там не ждут подключений.");
    EXPECT_EQ(link.Ports().size(), before);
}

// A server on the loopback address that serves each connection, one after
// the other, as the test tells it, and keeps what each sent.
class ScriptedServer {
public:
    using Serve = std::function<void(int fd, std::vector<std::uint8_t>& received)>;

    // The result list gets its full size before the thread starts, so it never reallocates while
    // the thread writes to its own element.
    explicit ScriptedServer(std::vector<Serve> connections, int receiveBuffer = 0)
        : listener_(1, receiveBuffer), received_(connections.size()) {
        thread_ = std::thread([this, connections = std::move(connections)] {
            for (std::size_t i = 0; i < connections.size(); ++i) {
                const int fd = listener_.Accept(30s);
                // A connection that cannot be accepted ends the thread, and the entries for it and
                // any later ones stay empty.
                if (fd < 0)
                    return;
                connections[i](fd, received_[i]);
                // Closing as soon as the script returns is what lets a test drop a connection: a
                // script that stops reading early leaves the client cut off.
                close(fd);
            }
        });
    }
    // A std::thread destroyed while still joinable terminates the process, so the destructor joins
    // even when a failed assertion leaves the test early.
    ~ScriptedServer() { Join(); }

    // May be called more than once. It is also the point after which the test can read the
    // received bytes without racing the thread.
    void Join() {
        if (thread_.joinable())
            thread_.join();
    }
    std::string Url() const { return listener_.Url("socket"); }
    std::string Where() const { return listener_.Where(); }
    // What connection `i` sent; after Join.
    const std::vector<std::uint8_t>& Received(std::size_t i) const { return received_[i]; }

    // Reads until the client closes, or `limit` bytes have come.
    static void Read(int fd, std::vector<std::uint8_t>& received, std::size_t limit = SIZE_MAX) {
        lum::test::ReceiveUntilClosed(fd, received, limit);
    }
    static void Say(int fd, const std::vector<std::uint8_t>& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test program.
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

private:
    // The listener and the result list come before the thread that uses them, so both exist when
    // it starts.
    lum::test::LoopbackListener listener_;
    std::vector<std::vector<std::uint8_t>> received_;
    std::thread thread_;
};

class NetworkUploadTest : public NetworkLinkTest {
protected:
    // The program member is already initialised when this body runs, although it is declared
    // further down, because default member initialisers run before the constructor body.
    NetworkUploadTest() { WriteBytes(dir.path() / "cmpres8.dat", program); }

    void Upload(const std::string& address) {
        link.ComboBox1Change(address);
        link.btnUploadClick();
        // A fatal assertion here leaves only this helper, and the calling test carries on with its
        // own checks.
        ASSERT_TRUE(RunToEnd());
    }

    const std::vector<std::uint8_t> program = lum::test::SampleProgram();
};

TEST_F(NetworkUploadTest, ADroppedConnectionSaysHowMuchWentAndYesSendsTheSameAgain) {
    ScriptedServer server({[](int fd, auto& received) {
                               // Gone in the middle of the preamble.
                               ScriptedServer::Read(fd, received, 500);
                           },
                           [](int fd, auto& received) { ScriptedServer::Read(fd, received); }});
    // The fixture's check succeeds, so the single question counted below can only be the one about
    // the broken connection.
    prompts.answer = true;
    Upload(server.Url());
    // The question was asked as the first transfer ended; the second one
    // runs to its end too.
    ASSERT_TRUE(RunToEnd());
    server.Join();
    ASSERT_EQ(prompts.questions.size(), 1u);
    const std::string& question = prompts.questions[0];
    // Start and end of the question are compared separately because the count between them is not
    // predictable: the client may have handed over more than the 500 bytes the server read.
    const std::string head = "Соединение с " + server.Where() + " прервано: передано ";
    EXPECT_EQ(question.rfind(head, 0), 0u) << question;
    const std::string tail = " байт. Изделие может теперь хранить неполную программу.\n\n"
                             "Отправить программу ещё раз?";
    // Guards the subtraction below, which would wrap around for a question shorter than the
    // expected ending.
    ASSERT_GE(question.size(), tail.size());
    EXPECT_EQ(question.substr(question.size() - tail.size()), tail) << question;
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(server.Received(1), Preambled(kProgramCommand, program));
    EXPECT_EQ(link.StatusText(), texts::kUploadDone);
}

TEST_F(NetworkUploadTest, NoAfterADroppedConnectionSendsNothingMore) {
    ScriptedServer server(
        {[](int fd, auto& received) { ScriptedServer::Read(fd, received, 500); }});
    prompts.answer = false;
    Upload(server.Url());
    server.Join();
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(link.StatusText(), texts::kFailed);
}

TEST_F(NetworkUploadTest, AServerThatStopsTakingDataEndsItWithAWarning) {
    // Set by the test and read on the server's thread, hence atomic. It is declared before the
    // server so that it outlives the thread that refers to it.
    std::atomic<bool> done{false};
    ScriptedServer server({[&](int, auto&) {
                              // Takes nothing until the upload has ended.
                              lum::test::WaitUntil([&] { return done.load(); }, [] {});
                          }},
                          1024);
    lum::serial::NetOptions options = lum::serial::DefaultNetOptions();
    options.resolve = lum::test::LoopbackResolver{};
    // How long the server may take nothing before the upload gives up; shortened so that the test
    // ends quickly.
    options.stoppedLimit = 300ms;
    link.SetNetOptions(options);
    // More than the connection's buffers hold.
    WriteBytes(dir.path() / "cmpres8.dat", std::vector<std::uint8_t>(100000, 0x20));
    Upload(server.Url());
    // Has to come before Join: the server's script waits for this flag, so joining first would
    // wait for a thread that is itself still waiting.
    done = true;
    server.Join();
    ASSERT_EQ(prompts.warnings.size(), 1u);
    const std::string head = "Узел " + server.Where() + " перестал принимать данные: передано ";
    EXPECT_EQ(prompts.warnings[0].rfind(head, 0), 0u) << prompts.warnings[0];
    EXPECT_TRUE(prompts.errors.empty());
    // The user sees a warning and not an error, but the status still counts the upload as failed.
    EXPECT_EQ(link.StatusText(), texts::kFailed);
}

TEST_F(NetworkUploadTest, ATelnetServerAtASocketAddressGetsNothingAndTheRightAddressIsNamed) {
    ScriptedServer server({[](int fd, auto& received) {
        namespace telnet = lum::serial::telnet;
        // These three bytes open a telnet negotiation for the serial port option, which a plain
        // socket server would not send. The controller is expected to recognise it, hold back the
        // preamble and name the rfc2217 address instead.
        ScriptedServer::Say(fd, {telnet::IAC, telnet::DO, telnet::COM_PORT_OPTION});
        ScriptedServer::Read(fd, received);
    }});
    Upload(server.Url());
    server.Join();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find("Укажите адрес rfc2217://" + server.Where() + "."),
              std::string::npos)
        << prompts.errors[0];
    // Even a part of the preamble would fail this, so the greeting must be noticed before the
    // first byte is sent.
    EXPECT_TRUE(server.Received(0).empty());
}

TEST_F(NetworkUploadTest, AServerThatSendsOtherBytesBackIsToldAsAWarning) {
    ScriptedServer server({[](int fd, auto& received) {
        // Five bytes that start no telnet negotiation. They do not stop the upload, which
        // completes in full, and the count of 5 reappears in the expected warning.
        ScriptedServer::Say(fd, {'h', 'e', 'l', 'l', 'o'});
        ScriptedServer::Read(fd, received);
    }});
    Upload(server.Url());
    server.Join();
    EXPECT_EQ(server.Received(0), Preambled(kProgramCommand, program));
    EXPECT_EQ(link.StatusText(), texts::kUploadDone);
    ASSERT_EQ(prompts.warnings.size(), 1u);
    EXPECT_EQ(prompts.warnings[0], DescribeUnexpectedInputRussian(server.Url(), 5));
}

} // namespace
