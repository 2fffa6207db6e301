/*
 * Drives the emulator's main window in real time and checks its controls, the LED panel, stopping,
 * and its messages about the program file. The fixture writes a program into a temporary folder
 * and the form is built on that path. Button1Click does not return until playback ends, so
 * whatever has to happen during playback is queued on a timer first; playThen packs this pattern
 * up. A form that is shown starts playing by itself, so the tests of colours, panel sizes and
 * messages leave it hidden.
 */
#include "common/qtui/qstring.h"
#include "emulator/instance/instance_link.h"
#include "emulator/window/ex_panel.h"
#include "emulator/window/form1.h"
#include "tests/support/named_case.h"
#include "tests/support/wait_until.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Lead-in; effect 0 with "AБ" in font 0; a top-level pause of 15 s; end
// marker and calibration bytes.
const std::vector<std::uint8_t> kLongPause = {0x02, 0x01, 0x00, 0x00, 0x1D, 0x00, 0x41,
                                              0xC1, 0x00, 0x1F, 0x11, 0x03, 0x00, 0x00};

class Form1Test : public testing::Test {
protected:
    std::filesystem::path writeProgram(const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path =
            std::filesystem::path(dir_.path().toStdString()) / "cmpres8.dat";
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is handed back. Opening it replaces an earlier program of the same
        // name, which ProgramProblem relies on.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Plays until `during` has run, `afterMs` into playback, and stopped it.
    // Returns how long playback went on after `during`.
    static qint64 playThen(TForm1& form, int afterMs, const std::function<void()>& during) {
        // Started after `during` has run, so the result measures how long the stop took and not
        // the time played. It stays invalid if the timer never fired, and -1 is returned.
        QElapsedTimer sinceDuring;
        // The timer has to be set before Button1Click, which blocks; the callback then runs inside
        // playback and must stop it, or the call would go on playing.
        QTimer::singleShot(afterMs, &form, [&] {
            during();
            sinceDuring.start();
        });
        form.Button1Click();
        return sinceDuring.isValid() ? sinceDuring.elapsed() : -1;
    }

    QTemporaryDir dir_;
};

QString caption() {
    return lum::qtui::toQString(lum::instance::kEmulatorCaption);
}

// Every LED on screen shows its bit of the engine's screen buffer: lit LEDs
// in the lit colour, unlit ones in the unlit colour, the gaps in background.
void expectPanelShows(TForm1& form, std::span<const std::uint8_t> screen) {
    // grab() renders the panel into an image without needing it on screen, so this also works for
    // hidden forms.
    const QImage shot = form.panel->grab().toImage();
    const auto& raster = form.panel->raster();
    const int p = raster.pixelSize();
    ASSERT_EQ(static_cast<int>(screen.size()), raster.columnCount());
    for (int i = 0; i < raster.columnCount(); ++i) {
        for (int r = 0; r < 8; ++r) {
            // Row 0 is the top and takes bit 7, so 0x01 lights the bottom LED alone.
            const bool lit = (screen[static_cast<std::size_t>(i)] >> (7 - r)) & 1;
            const QPoint centre(raster.columnX(i) + p / 2, raster.rowY(r) + p / 2);
            ASSERT_EQ(shot.pixelColor(centre),
                      lit ? form.panel->LedOnColor() : form.panel->LedOffColor())
                << "column " << i << " row " << r;
            // The gap is one pixel wide and begins right after the LED, at columnX + p.
            ASSERT_EQ(shot.pixelColor(QPoint(raster.columnX(i) + p, centre.y())),
                      form.panel->LedBackColor())
                << "gap after column " << i;
        }
    }
}

TEST_F(Form1Test, CaptionControlsAndDefaults) {
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    EXPECT_EQ(form.windowTitle(), caption());
    EXPECT_TRUE(form.windowTitle().startsWith('"'));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Пуск"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("Стоп"));
    EXPECT_EQ(form.Button6->text(), QStringLiteral("Цвет пикселя"));
    EXPECT_EQ(form.Button7->text(), QStringLiteral("Цвет выкл. пикселя"));
    EXPECT_EQ(form.Button8->text(), QStringLiteral("Цвет фона"));
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("Большая скорость рисования"));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Размер пикселя дисплея:"));
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Горизонтальное"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("разрешение дисплея:"));

    ASSERT_EQ(form.ComboBox1->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(form.ComboBox1->itemText(i), QString::number(i + 1));
    EXPECT_EQ(form.ComboBox1->currentText(), "5");
    // The list counts from 1 but the smallest LED is 2 pixels, so the choice "5", index 4, means 6
    // pixels.
    EXPECT_EQ(form.pixelSize(), 6);
    ASSERT_EQ(form.ComboBox2->count(), 83);
    EXPECT_EQ(form.ComboBox2->itemText(0), "8");
    EXPECT_EQ(form.ComboBox2->itemText(82), "664");
    EXPECT_EQ(form.ComboBox2->currentText(), "64");
    EXPECT_EQ(form.ComboBox2->maxVisibleItems(), 16);
    EXPECT_EQ(form.engine().width(), 64);

    EXPECT_EQ(form.panel->LedOnColor(), QColor(255, 0, 0));
    EXPECT_EQ(form.panel->LedOffColor(), QColor(63, 0, 0));
    EXPECT_EQ(form.panel->LedBackColor(), QColor(0, 0, 0));
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(0, 0, 838, 121));
    EXPECT_EQ(form.ScrollBox1->widget(), form.panel->parentWidget());
}

TEST_F(Form1Test, ControlsKeepTheirPlaceFromTheBottomLeft) {
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    form.show();
    // The button is measured from the bottom edge, as the window grows in height while the
    // controls are to stay at that distance; the scroll box takes the extra width but keeps its
    // 121 pixels of height.
    playThen(form, 50, [&] {
        const QPoint start = form.Button1->mapTo(&form, QPoint(0, 0));
        const int fromBottom = form.height() - start.y();
        form.resize(1000, 400);
        const QPoint moved = form.Button1->mapTo(&form, QPoint(0, 0));
        EXPECT_EQ(moved.x(), start.x());
        EXPECT_EQ(form.height() - moved.y(), fromBottom);
        EXPECT_EQ(form.ScrollBox1->width(), 1000);
        EXPECT_EQ(form.ScrollBox1->height(), 121);
        form.Button2Click();
    });
}

struct GeometryCase {
    const char* name;
    int pixelIndex;
    int widthIndex;
};
LUM_TEST_NAMED_ROWS(GeometryCase)

class PanelGeometry : public Form1Test, public testing::WithParamInterface<GeometryCase> {};

// Height 10 P + 8, width (P + 1) N + 2 P, at (P, P) in the scroll box.
TEST_P(PanelGeometry, FollowsPixelSizeAndResolution) {
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    form.ComboBox1->setCurrentIndex(GetParam().pixelIndex);
    // The change handler is called by hand, and the panel must have its new size when it returns,
    // since the test runs no event loop before the checks.
    form.ComboBox1Change();
    form.ComboBox2->setCurrentIndex(GetParam().widthIndex);
    form.ComboBox2Change();
    // Index 2 for the size and 20 for the width give p = 4 and n = 168: the panel is 5 * 168 + 8 =
    // 848 wide and 48 high.
    const int p = GetParam().pixelIndex + 2;
    const int n = 8 * (GetParam().widthIndex + 1);
    EXPECT_EQ(form.panel->geometry(), QRect(p, p, (p + 1) * n + 2 * p, 10 * p + 8));
    EXPECT_EQ(form.engine().width(), n);
    EXPECT_EQ(form.panel->raster().columnCount(), n);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelGeometry,
                         testing::Values(GeometryCase{"Smallest", 0, 0},
                                         GeometryCase{"Default", 4, 7},
                                         GeometryCase{"WidestLargest", 6, 82},
                                         GeometryCase{"Mixed", 2, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Test, WidestLargestPanelIs5992Wide) {
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    form.ComboBox1->setCurrentIndex(6);
    form.ComboBox1Change();
    form.ComboBox2->setCurrentIndex(82);
    form.ComboBox2Change();
    EXPECT_EQ(form.panel->width(), 5992);
}

TEST_F(Form1Test, PlayedFrameLightsTheRightLeds) {
    TForm1 form(writeProgram(kLongPause));
    form.show();
    playThen(form, 300, [&] {
        EXPECT_TRUE(form.playing());
        EXPECT_FALSE(form.Button1->isEnabled());
        EXPECT_FALSE(form.ComboBox2->isEnabled());
        // The resolution is locked during playback while the pixel size stays open; the next test
        // changes it in mid-play.
        EXPECT_TRUE(form.ComboBox1->isEnabled());
        expectPanelShows(form, form.engine().screen());
        // A blank screen would match a blank panel, so at least one lit column is demanded.
        int lit = 0;
        for (std::uint8_t c : form.engine().screen())
            lit += c != 0;
        EXPECT_GT(lit, 0);
        // click() goes through the button itself, unlike the direct calls of Button2Click
        // elsewhere, so its connection is tested too.
        form.Button2->click();
    });
    EXPECT_FALSE(form.playing());
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.ComboBox2->isEnabled());
}

TEST_F(Form1Test, PixelSizeChangeDuringPlaybackRedrawsAndKeepsPlaying) {
    TForm1 form(writeProgram(kLongPause));
    form.show();
    playThen(form, 300, [&] {
        form.ComboBox1->setCurrentIndex(6);
        form.ComboBox1Change();
        EXPECT_TRUE(form.playing());
        EXPECT_EQ(form.panel->geometry(), QRect(8, 8, 9 * 64 + 16, 88));
        // The program stands in its long pause, so no new frame comes to repaint the panel: the
        // size change itself has to redraw the screen.
        expectPanelShows(form, form.engine().screen());
        form.Button2Click();
    });
}

TEST_F(Form1Test, StopEndsALongPauseAtOnce) {
    TForm1 form(writeProgram(kLongPause));
    form.show();
    const qint64 after = playThen(form, 300, [&] { form.Button2Click(); });
    EXPECT_GE(after, 0);
    EXPECT_LT(after, 5000); // the pause would last 15 s
    EXPECT_FALSE(form.playing());
}

TEST_F(Form1Test, EscPressesStop) {
    TForm1 form(writeProgram(kLongPause));
    form.show();
    auto* esc = form.findChild<QShortcut*>();
    ASSERT_NE(esc, nullptr);
    EXPECT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
    // The signal is emitted by hand, so the test does not depend on keyboard focus; that Esc is
    // the key was checked just above.
    const qint64 after = playThen(form, 300, [&] { emit esc->activated(); });
    EXPECT_LT(after, 5000);
    EXPECT_FALSE(form.playing());
}

TEST_F(Form1Test, CloseDuringPauseEndsPlaybackPromptly) {
    TForm1 form(writeProgram(kLongPause));
    form.show();
    // Closing has to end the playback as well: playThen waits for Button1Click to return, and
    // otherwise the pause would hold it for 15 s.
    const qint64 after = playThen(form, 300, [&] { EXPECT_TRUE(form.close()); });
    EXPECT_GE(after, 0);
    EXPECT_LT(after, 5000);
    EXPECT_FALSE(form.isVisible());
}

// Playback starts by itself when the window is first shown, and only then. A
// watcher stops every playback it sees and counts them, so a wrong start
// fails the test instead of playing on for ever.
TEST_F(Form1Test, FirstShowStartsPlaybackOnce) {
    TForm1 form(writeProgram(kLongPause));
    int starts = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, &form, [&] {
        // A requested stop takes effect a little later, so playing() can still be true at the next
        // tick; without the second condition one playback could be counted twice.
        if (form.playing() && !form.engine().stopRequested()) {
            ++starts;
            form.Button2Click();
        }
    });
    watcher.start();
    // Waits until a start has been seen, playback is over and quietMs have passed. The quiet time
    // matters for the second show: starts is already 1 then, so without it the wait could end
    // before a wrong start had time to happen.
    const auto settle = [&](int quietMs) {
        QElapsedTimer t;
        t.start();
        lum::test::WaitUntil(
            [&] { return starts > 0 && !form.playing() && t.elapsed() >= quietMs; },
            [] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20); },
            std::chrono::seconds(20));
    };

    form.show();
    settle(0);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(form.playing());

    form.hide();
    form.show();
    settle(300);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(form.playing());
}

// The colour dialog is answered while it is open.
void answerDialog(QColorDialog* dialog, const QColor& color, bool accept) {
    // The button handlers do not return while their dialog is open, so the answer is queued
    // beforehand and runs in the dialog's event loop. The lambda copies color, because this
    // function has returned by then.
    QTimer::singleShot(0, dialog, [=] {
        dialog->setCurrentColor(color);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST_F(Form1Test, ColourButtonsChangeThePanelAtOnce) {
    // Not shown, so that playback does not start under the dialogs.
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    // One full column among blank ones gives the later comparison lit LEDs, unlit LEDs and gaps to
    // sample.
    std::vector<std::uint8_t> picture(64, 0);
    picture[0] = 0xFF;
    form.panel->showFrame(picture);

    answerDialog(form.ColorDialog1, QColor(0, 255, 0), true);
    form.Button6Click();
    EXPECT_EQ(form.panel->LedOnColor(), QColor(0, 255, 0));
    answerDialog(form.ColorDialog2, QColor(0, 0, 99), true);
    form.Button7Click();
    answerDialog(form.ColorDialog3, QColor(40, 40, 40), true);
    form.Button8Click();
    EXPECT_EQ(form.panel->LedBackColor(), QColor(40, 40, 40));
    expectPanelShows(form, picture);

    answerDialog(form.ColorDialog1, QColor(1, 2, 3), false);
    form.Button6Click();
    EXPECT_EQ(form.panel->LedOnColor(), QColor(0, 255, 0));
}

// Whatever stands where the program should be, the emulator plays the lone
// end marker quietly: nothing is read into memory before its kind and size
// are known.
class UnreadableProgram
    : public Form1Test,
      public testing::WithParamInterface<lum::test::Named<
          std::function<std::filesystem::path(const std::filesystem::path& dir)>>> {};

TEST_P(UnreadableProgram, PlaysAsAnEmptyProgram) {
    const std::filesystem::path dir(dir_.path().toStdString());
    // The parameter is a function, because the temporary folder is not known until the fixture
    // exists; calling it sets up the file, if there is to be one, and gives the path.
    TForm1 form(GetParam().value(dir));
    form.show();
    // Stays false if the callback never runs, so a playback that ended early fails too.
    bool wasPlaying = false;
    playThen(form, 300, [&] {
        wasPlaying = form.playing();
        form.Button2Click();
    });
    EXPECT_TRUE(wasPlaying);
    EXPECT_FALSE(form.playing());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableProgram,
    testing::Values(
        lum::test::Named<std::function<std::filesystem::path(const std::filesystem::path&)>>{
            "folder", [](const std::filesystem::path& d) { return d; }},
        lum::test::Named<
            std::function<std::filesystem::path(
                const std::filesystem::path&)>>{"huge_sparse_file",
                                                [](const std::filesystem::path& d) {
                                                    std::ofstream(d / "cmpres8.dat").put('\x03');
                                                    // Enlarges the file to 100 GiB without writing the
                                                    // data, so on a file system with sparse files it
                                                    // takes hardly any space, while loading it whole
                                                    // would exhaust the memory of an ordinary machine.
                                                    std::filesystem::resize_file(d / "cmpres8.dat",
                                                                                 100ULL << 30);
                                                    return d / "cmpres8.dat";
                                                }},
        lum::test::Named<std::function<std::filesystem::path(const std::filesystem::path&)>>{
            "missing", [](const std::filesystem::path& d) { return d / "cmpres8.dat"; }}),
    lum::test::caseName);

// When the panel stays blank because of the program file, the window says
// why, in place of a silent panel; a program that is read clears it.
struct ProblemCase {
    std::string name;
    // 540672 bytes is the largest size expected to load without a message, and 540673 the first
    // that gets one.
    std::size_t size; // of the program file; 0: there is none
    std::vector<QString> said;
};
LUM_TEST_NAMED_ROWS(ProblemCase)

class ProgramProblem : public Form1Test, public testing::WithParamInterface<ProblemCase> {};

TEST_P(ProgramProblem, IsShownBesideThePanel) {
    const ProblemCase& c = GetParam();
    // The end marker goes in front, so the filler of 0x41 behind it matters for the size alone.
    std::vector<std::uint8_t> bytes(c.size, 0x41);
    if (!bytes.empty())
        bytes[0] = 0x03;
    const std::filesystem::path path = writeProgram(bytes);
    // writeProgram creates a file even for an empty vector, so it has to be removed for the
    // missing case.
    if (c.size == 0)
        std::filesystem::remove(path);
    TForm1 form(path);
    form.host().loadProgram();
    for (const QString& part : c.said)
        EXPECT_TRUE(form.ProgramProblem->text().contains(part))
            << form.ProgramProblem->text().toStdString();
    EXPECT_EQ(form.ProgramProblem->text().isEmpty(), c.said.empty());

    // Rewritten under the same path and loaded by the same form, which shows that an old message
    // is taken away.
    writeProgram({0x03, 0x00, 0x00});
    form.host().loadProgram();
    EXPECT_TRUE(form.ProgramProblem->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramProblem,
    testing::Values(ProblemCase{"fits_the_sign", 540672, {}},
                    ProblemCase{"larger_than_the_sign_holds",
                                540673,
                                {QStringLiteral("540673 байт"),
                                 QStringLiteral("больше памяти табло (540672 байт)")}},
                    ProblemCase{"missing", 0, {QStringLiteral("cmpres8.dat нет")}}),
    lum::test::caseName);

// The list of resolutions drops down 16 lines high, whatever the style.
TEST_F(Form1Test, ResolutionListShowsSixteenLines) {
    TForm1 form(writeProgram({0x03, 0x00, 0x00}));
    form.show();
    form.ComboBox2->showPopup();
    QAbstractItemView* list = form.ComboBox2->view();
    ASSERT_TRUE(list->isVisible());
    // The visible rows are measured from the height of the open list, as maxVisibleItems alone
    // does not prove what is drawn. The row height is checked first because it divides below, and
    // the list height is read before the popup closes.
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int rows = list->viewport()->height() / row;
    form.ComboBox2->hidePopup();
    EXPECT_EQ(rows, 16);
}

} // namespace
