/*
 * Drives the link window against a pseudo-terminal: the device path goes into the port box, and a
 * reader at the far end collects the bytes sent. The tests click the window's buttons and then
 * process Qt events until transferRunning() turns false, since nothing else runs the event loop
 * here. They compare the bytes that arrived, the state of the controls and the messages kept by
 * the recorded prompts. In the network test a loopback server takes the terminal's place, and the
 * language tests only read the window's texts.
 */
#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "editor/link/window/form4.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recorded_link_prompts.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimeEdit>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace lum::link;
using namespace std::chrono_literals;

namespace {

class Form4Test : public testing::Test {
protected:
    Form4Test() {
        form.setPrompts(&prompts);
        form.ComboBox1->setEditText(QString::fromStdString(pty.DevicePath()));
    }

    // The window gets this folder when it is built and uploads cmpres8.dat from it. A test that
    // does not call this leaves the window without a program.
    void WriteProgram(std::size_t size, char byte = '\x21') {
        lum::test::writeFile(dir.path() / "cmpres8.dat", std::string(size, byte));
    }

    // Runs the window's event loop until the transfer has ended.
    bool RunToEnd() {
        return lum::test::WaitUntil([&] { return !form.transferRunning(); },
                                    [] { QApplication::processEvents(); });
    }

    // The box and its label must agree; either one alone does not count as on.
    bool IndicatorOn() const {
        return form.ConnectOKBit->isChecked() && form.ConnectOKString->text() == texts::kPortOn;
    }
    // The red is searched for as the text "255, 0, 0", so the same colour written another way in
    // the style sheet would not match.
    bool IndicatorOffInRed() const {
        return !form.ConnectOKBit->isChecked() && form.ConnectOKString->text() == texts::kPortOff &&
               form.ConnectOKString->styleSheet().contains("255, 0, 0");
    }

    lum::test::TempDir dir;
    lum::test::PtyPair pty;
    lum::test::FarEndReader far{pty.FarFd()};
    lum::test::RecordedPrompts prompts;
    int checks = 0;
    // Stays the last member: its callback counts in checks, its constructor takes the path of dir,
    // and it holds a pointer to prompts. Members are destroyed in reverse order, so the window
    // goes before the things it uses.
    TForm4 form{[this] {
                    ++checks;
                    return true;
                },
                dir.path()};
};

TEST_F(Form4Test, DesignOfTheWindow) {
    EXPECT_EQ(form.windowTitle().toStdString(), texts::kCaption);
    EXPECT_EQ(form.size(), QSize(155, 423));
    EXPECT_TRUE(form.atDesignPosition());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.ComboBox1->maxVisibleItems(), 16);
    EXPECT_TRUE(form.ComboBox1->isEditable());
    EXPECT_EQ(form.CloseCommButton->text().toStdString(), texts::kStop);
    EXPECT_EQ(form.btnUpload->geometry(), QRect(4, 136, 149, 25));
    EXPECT_EQ(form.btnSetupTime->geometry(), QRect(4, 196, 149, 25));
    EXPECT_EQ(form.DateTimePicker2->displayFormat(), "dd.MM.yy");
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.ConnectOKBit->isEnabled());
    EXPECT_TRUE(IndicatorOffInRed());
    EXPECT_TRUE(form.btnUpload->isEnabled());
    EXPECT_TRUE(form.btnSetupTime->isEnabled());
    // The system clock fills the fields; they are the user's only without it.
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_FALSE(form.DateTimePicker2->isEnabled());
    form.CheckBox1->click();
    EXPECT_TRUE(form.DateTimePicker1->isEnabled());
    EXPECT_TRUE(form.Label2->isEnabled());
    form.move(300, 200);
    EXPECT_FALSE(form.atDesignPosition());
}

TEST_F(Form4Test, UploadDeliversPreambleAndFileWhileTheWindowKeepsRunning) {
    // Large enough that the transfer outlasts several of the window's looks
    // at its progress, however fast the pseudo-terminal takes the bytes.
    const std::size_t size = 400000;
    WriteProgram(size);
    int ticks = 0;
    // Fires only while events are processed, so a count above zero at the end shows that the
    // window's loop turned during the transfer.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    form.btnUpload->click();
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(form.btnUpload->isEnabled());
    EXPECT_FALSE(form.btnSetupTime->isEnabled());
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    // Both states pass and are gone once the transfer ends, so they are looked for after each
    // round of events and remembered.
    bool sawOpen = false;
    bool sawProgress = false;
    ASSERT_TRUE(lum::test::WaitUntil([&] { return !form.transferRunning(); },
                                     [&] {
                                         QApplication::processEvents();
                                         sawOpen = sawOpen || IndicatorOn();
                                         sawProgress = sawProgress ||
                                                       form.StatusPanel->text().contains(" байт");
                                     }));
    // The whole buffer is filled with 0x21, the default byte of WriteProgram(), and its front is
    // then overwritten with the command byte. What must arrive is kPreambleLength command bytes
    // followed by the file unchanged.
    std::vector<std::uint8_t> expected(kPreambleLength + size, 0x21);
    std::fill_n(expected.begin(), kPreambleLength, kProgramCommand);
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
    EXPECT_TRUE(sawOpen);
    EXPECT_TRUE(sawProgress);
    // The window's own timers ran all along.
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(IndicatorOffInRed());
    EXPECT_TRUE(form.btnUpload->isEnabled());
    EXPECT_TRUE(form.btnSetupTime->isEnabled());
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    EXPECT_EQ(form.StatusPanel->text().toStdString(), texts::kUploadDone);
}

TEST_F(Form4Test, StatusTextsFitTheNarrowWindow) {
    // Counts close to the largest possible transfer and a time of 20 minutes 45 seconds make the
    // progress text about as long as it gets.
    TransferSnapshot longest;
    longest.portOpen = true;
    longest.sent = kPreambleLength + kMaxProgramSize - 1;
    longest.total = kPreambleLength + kMaxProgramSize;
    longest.timeLeft = std::chrono::seconds(20 * 60 + 45);
    TransferSnapshot stalled = longest;
    stalled.stalled = true;
    const QFontMetrics metrics(form.StatusPanel->font());
    for (const std::string& text :
         {texts::Progress(longest), texts::Progress(stalled), texts::Progress({}),
          std::string(texts::kStopping), std::string(texts::kFailed), std::string(texts::kStopped)})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), form.width() - 8)
            << text;
}

TEST_F(Form4Test, ClockFromTheFieldsSendsTheirValues) {
    // Has to come before the fields are set: while the box is ticked, the system clock fills them.
    form.CheckBox1->click();
    form.DateTimePicker2->setDate(QDate(2024, 2, 29));
    form.DateTimePicker1->setTime(QTime(7, 8, 9));
    form.btnSetupTime->click();
    ASSERT_TRUE(RunToEnd());
    // Filled with the command byte throughout, then the last six bytes are replaced by the record:
    // year, month, day, hour, minute, second. The year goes out as two digits, 2024 as 24.
    std::vector<std::uint8_t> expected(kPreambleLength + 6, kClockCommand);
    const std::uint8_t record[] = {24, 2, 29, 7, 8, 9};
    std::copy(std::begin(record), std::end(record), expected.begin() + kPreambleLength);
    EXPECT_EQ(far.WaitFor(expected.size(), 30s), expected);
}

TEST_F(Form4Test, FailedOpenIsToldAndStopGivesTheCommandsBack) {
    // This path exists and can be opened, but it is no terminal, so the serial settings cannot be
    // applied and the opening fails.
    form.ComboBox1->setEditText("/dev/null");
    form.btnSetupTime->click();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(prompts.errors.size(), 1u);
    EXPECT_TRUE(IndicatorOffInRed());
    // The transfer is over, yet the commands stay locked after a failure until the stop button is
    // clicked.
    EXPECT_FALSE(form.btnUpload->isEnabled());
    form.CloseCommButton->click();
    EXPECT_TRUE(form.btnUpload->isEnabled());
    EXPECT_TRUE(form.btnSetupTime->isEnabled());
}

TEST_F(Form4Test, TheCheckBoxDecidesWhetherTheEditorsCheckRunsFirst) {
    // Without a program each upload ends in its message, checked first or not.
    form.btnUpload->click();
    EXPECT_EQ(checks, 1);
    form.CheckBox2->click();
    EXPECT_FALSE(form.controller().CheckBeforeUpload());
    // CheckBox2 starts ticked, so the first click ran the check and this one must leave the count
    // at 1. The missing program is reported within the click itself, which is why no events are
    // processed before the messages are compared.
    form.btnUpload->click();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(prompts.errors, (std::vector<std::string>{texts::kNoProgram, texts::kNoProgram}));
    EXPECT_TRUE(form.btnUpload->isEnabled());
}

TEST_F(Form4Test, HidingTheWindowKeepsTheTransferAndClosingTheEditorAsksFirst) {
    // The largest program keeps the transfer going until confirmClose() is asked; a short one
    // might end before that and leave nothing to ask about.
    WriteProgram(kMaxProgramSize);
    form.show();
    form.btnUpload->click();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.transferRunning());
    // The recorded prompt gives this answer to the question. A refusal leaves the transfer
    // running; consent has to end it before confirmClose() returns, as the next checks process no
    // events.
    prompts.answer = false;
    EXPECT_FALSE(form.confirmClose());
    EXPECT_TRUE(form.transferRunning());
    prompts.answer = true;
    EXPECT_TRUE(form.confirmClose());
    EXPECT_FALSE(form.transferRunning());
    EXPECT_TRUE(IndicatorOffInRed());
}

TEST(Form4Network, TheSignBehindATypedAddressGetsTheClockAndTheAddressStaysAChoice) {
    // A hundred times the sign's line keeps the transfer short.
    setenv("LUMCRAFT8_NET_PACE", "480000", 1);
    lum::test::CollectingServer server;
    lum::test::TempDir dir;
    lum::test::RecordedPrompts prompts;
    TForm4 form{[] { return true; }, dir.path()};
    form.setPrompts(&prompts);
    const QString address = QString::fromStdString(server.Url("socket"));
    form.ComboBox1->setEditText(address);
    form.btnSetupTime->click();
    ASSERT_TRUE(lum::test::WaitUntil([&] { return !form.transferRunning(); },
                                     [] { QApplication::processEvents(); }));
    EXPECT_TRUE(prompts.errors.empty());
    // The same frame as on a serial line: the preamble and the six bytes of the clock record.
    EXPECT_EQ(server.Received().size(), kPreambleLength + 6);
    EXPECT_GE(form.ComboBox1->findText(address), 0);
    EXPECT_EQ(form.ComboBox1->currentText(), address);
    // Whole in the box (the line's own margins are 2 pixels a side) and in
    // its list, though the designed box is for a serial port's name.
    QStyleOptionComboBox box;
    // initFrom() fills in only what widgets have in common, such as size and state. Whether the
    // box is editable has to be set by hand, or the style would work out the text field of another
    // kind of box.
    box.initFrom(form.ComboBox1);
    box.editable = true;
    const QRect field = form.ComboBox1->style()->subControlRect(
        QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, form.ComboBox1);
    const int text = QFontMetrics(form.ComboBox1->font()).horizontalAdvance(address);
    EXPECT_LE(text, field.width() - 4) << "the box is " << form.ComboBox1->width() << " wide";
    EXPECT_GE(form.ComboBox1->width(), form.ComboBox1->view()->sizeHintForColumn(0));
    EXPECT_EQ(form.ComboBox1->view()->textElideMode(), Qt::ElideNone);
    // QRect::right() is the last pixel inside the button. At the designed width of 155 the button
    // covers 4 to 152, and 152 is 155 - 3; a window widened for a long address must keep that
    // margin.
    EXPECT_EQ(form.btnUpload->geometry().right(), form.width() - 3);
}

// The link window in English and in Russian.
TEST(LinkWindowLanguage, EnglishShowsNoRussianButTheProductName) {
    const lum::test::EnglishWindows english;
    // Asserted first, so that a translation that did not load is told as such and not as a list of
    // Russian texts.
    ASSERT_TRUE(english.loaded());
    lum::test::TempDir dir;
    TForm4 form{[] { return true; }, dir.path()};
    EXPECT_EQ(lum::test::russianTexts(form), "");
    EXPECT_EQ(form.btnUpload->text(), "Upload data");
}

// Without an EnglishWindows object the window shows its own Russian texts.
TEST(LinkWindowLanguage, RussianKeepsTheWindowsTexts) {
    lum::test::TempDir dir;
    TForm4 form{[] { return true; }, dir.path()};
    EXPECT_EQ(form.windowTitle().toStdString(), texts::kCaption);
    EXPECT_EQ(form.btnUpload->text().toStdString(), texts::kUpload);
}

} // namespace
