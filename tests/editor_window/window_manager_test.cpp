// The editor's keyboard around a check under a real window manager: an X
// server of the test's own (Xvfb, on a display number it picks itself) with
// openbox, and keys typed through the X server by xdotool, as a user types
// them. Skips itself when any of the three is missing.
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/work_image.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/window/form1.h"
#include "tests/editor_window/checked_editor.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// Starts a program that ends with the test, however the test ends; its
// chatter stays out of the test's output.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Xvfb and openbox for the whole run, ended at its end.
class ScreenWithWindowManager {
public:
    // Starts both; nullopt with `why` when they cannot be had.
    static std::optional<ScreenWithWindowManager> start(std::string& why) {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (!onPath(tool)) {
                why = std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
                return std::nullopt;
            }
        }
        ScreenWithWindowManager d;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            why = "no pipe for Xvfb";
            return std::nullopt;
        }
        // Xvfb picks a free display itself and writes its number once it
        // accepts clients.
        d.xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp"});
        ::close(pipeFds[1]);
        std::string number;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (d.xvfb_ > 0 && ::poll(&p, 1, 30000) == 1) {
            char c = 0;
            if (::read(pipeFds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(pipeFds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return std::nullopt;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        // openbox runs its start-up command once it manages the screen.
        const std::filesystem::path ready = std::filesystem::temp_directory_path() /
                                            ("lum-openbox-ready-" + std::to_string(::getpid()));
        std::filesystem::remove(ready);
        d.openbox_ = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready.string()});
        if (!lum::test::WaitUntil([&] { return std::filesystem::exists(ready); }, [] {}, 30s)) {
            why = "openbox did not start";
            return std::nullopt;
        }
        std::filesystem::remove(ready);
        return d;
    }

    ScreenWithWindowManager(ScreenWithWindowManager&& other) noexcept
        : xvfb_(std::exchange(other.xvfb_, -1)), openbox_(std::exchange(other.openbox_, -1)) {}
    ScreenWithWindowManager& operator=(ScreenWithWindowManager&&) = delete;
    ~ScreenWithWindowManager() {
        stop(openbox_);
        stop(xvfb_);
    }

private:
    ScreenWithWindowManager() = default;
    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
};

std::string gSkipReason;

// Lets the editor's events run until `done` holds or a generous deadline
// passes.
template <class Done> bool runUntil(Done done) {
    return lum::test::WaitUntil(
        done, [] { QApplication::processEvents(QEventLoop::AllEvents, 20); }, 20s);
}

// Keys as the X server delivers them: to whichever window has the focus.
void xdotool(const QStringList& args) {
    QProcess::execute(QStringLiteral("xdotool"), args);
}

TEST(UnderAWindowManager, KeysTypedRightAfterACheckReachTheEditor) {
    if (!gSkipReason.empty())
        GTEST_SKIP() << gSkipReason;
    lum::editor::test::CheckedEditorWindows windows;
    lum::editor::TForm1& form = windows.form;
    lum::compiler::TForm3& form3 = windows.form3;
    form.setEmulatorLink([](lum::instance::Request, std::chrono::milliseconds) {
        return lum::instance::SendResult::NotRunning;
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &form; }));
    form.insertAction(lum::effectprogram::MarkerKind::Effect)->trigger();

    int finished = 0;
    QObject::connect(&form3, &lum::compiler::TForm3::checkFinished, [&] { ++finished; });
    QString expected;
    for (int round = 0; round < 10; ++round) {
        // The check window shows anew at every F9, as when the user has
        // closed it.
        form3.hide();
        const int before = finished;
        xdotool({"key", "F9"});
        ASSERT_TRUE(runUntil([&] { return finished > before && form3.isVisible(); }))
            << "round " << round << ": F9 did not reach the editor";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form3));
        EXPECT_TRUE(form3.lastCheckSucceeded());
        const QString typed = QStringLiteral("k%1").arg(round);
        xdotool({"type", "--delay", "1", typed});
        expected += typed;
        ASSERT_TRUE(runUntil([&] { return form.rve->toPlainText().endsWith(expected); }))
            << "round " << round << ": the editor holds \"" << form.rve->toPlainText().toStdString()
            << "\"";
        EXPECT_EQ(QApplication::activeWindow(), &form) << "round " << round;
    }
}

// A place inside the document's text: between two letters, past its first
// third.
int placeInsideText(const QTextDocument& doc) {
    for (int p = doc.characterCount() / 3; p + 1 < doc.characterCount(); ++p)
        if (doc.characterAt(p - 1).isLetter() && doc.characterAt(p).isLetter())
            return p;
    return 0;
}

// Letters typed at once after F9 all reach the editing area, in order, while
// the check writes the document as it stood at F9: ten rounds, the caret
// inside a document with many items and the live preview playing.
TEST(UnderAWindowManager, LettersTypedAtOnceAfterF9AllArriveAndTheCheckReadsF9sDocument) {
    if (!gSkipReason.empty())
        GTEST_SKIP() << gSkipReason;
    lum::editor::test::CheckedEditorWindows windows;
    lum::editor::TForm1& form = windows.form;
    lum::compiler::TForm3& form3 = windows.form3;
    form.rve->loadDocument(lum::document::loadDocument(LUM_EXAMPLES_DIR "/effects_tour.abc"));
    ASSERT_TRUE(form.livePreview->stripShown());
    QTextCursor caret = form.rve->textCursor();
    caret.setPosition(placeInsideText(*form.rve->document()));
    form.rve->setTextCursor(caret);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &form; }));

    int finished = 0;
    QObject::connect(&form3, &lum::compiler::TForm3::checkFinished, [&] { ++finished; });
    QString expected = form.rve->toPlainText();
    const int at = form.rve->textCursor().position();
    for (int round = 0; round < 10; ++round) {
        const lum::document::Document atF9 = form.rve->toDocument();
        const int before = finished;
        QProcess typist;
        typist.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("xdotool key F9; xdotool type --delay 60 aaaaa")});
        expected.insert(at, QStringLiteral("aaaaa"));
        ASSERT_TRUE(runUntil([&] {
            return typist.state() == QProcess::NotRunning && finished > before &&
                   form.rve->toPlainText() == expected;
        })) << "round "
            << round << ": " << form.rve->toPlainText().count(QLatin1Char('a')) << " letters a, "
            << expected.count(QLatin1Char('a')) << " expected";
        EXPECT_TRUE(form3.lastCheckSucceeded()) << "round " << round;
        EXPECT_EQ(lum::test::readFile(windows.dir.path() / "cmpres8.dat"),
                  lum::editor::test::programOf(atF9, windows.dir.path() / "reference"))
            << "round " << round << ": the check did not read the document of F9";
    }
}

// The controls of `window` that show a text or a value and are cut: lower
// than they need, or reaching beyond the window's edges.
std::vector<std::string> cutControls(QWidget& window) {
    std::vector<std::string> cut;
    const QRect inside = window.rect();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Buttons that show only a picture keep their designed size.
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool shows = (label && !label->text().isEmpty()) ||
                           (button && !button->text().isEmpty()) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QStatusBar*>(w);
        if (!shows || !w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        const int needs = w->minimumSizeHint().height();
        if (w->height() < needs || !inside.contains(at)) {
            cut.push_back(std::string(w->metaObject()->className()) + " \"" +
                          w->objectName().toStdString() + "\" " + std::to_string(w->height()) +
                          " high of " + std::to_string(needs) + ", at " + std::to_string(at.y()) +
                          " in " + std::to_string(inside.height()));
        }
    }
    return cut;
}

// The main window and the image editor at their designed sizes, framed by
// the window manager: every label, button, box and status bar whole.
TEST(UnderAWindowManager, TheWindowsHoldTheirControlsWhole) {
    if (!gSkipReason.empty())
        GTEST_SKIP() << gSkipReason;
    lum::editor::test::FakePrompts prompts;
    lum::editor::TForm1 form{prompts};
    lum::imageeditor::TForm2 form2{form, &form};
    for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&form2)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        for (const std::string& control : cutControls(*window))
            ADD_FAILURE() << window->metaObject()->className() << ": " << control;
        const QRect frame = window->frameGeometry();
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << window->metaObject()->className() << " at " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << " on " << screen.width() << "x"
            << screen.height();
    }
    // The image editor's status bar holds "Modified" as it holds nothing.
    const int empty = form2.StatusBar1->height();
    QTest::mouseClick(form2.WorkImage, Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    EXPECT_EQ(form2.StatusPanel0->text().toStdString(), "Modified");
    EXPECT_EQ(form2.StatusBar1->height(), empty);
    EXPECT_TRUE(cutControls(form2).empty());
}

// The image editor opened from a main window in the screen's lower right
// corner is placed by the editor, whole on the screen, status bar included.
TEST(UnderAWindowManager, TheImageEditorOpensWholeOnTheScreen) {
    if (!gSkipReason.empty())
        GTEST_SKIP() << gSkipReason;
    lum::editor::test::FakePrompts prompts;
    lum::editor::TForm1 form{prompts};
    lum::imageeditor::TForm2 form2{form, &form};
    form.setImageEditor(&form2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.right() - form.frameGeometry().width(),
              screen.bottom() - form.frameGeometry().height());
    ASSERT_TRUE(runUntil([&] { return form.frameGeometry().bottom() >= screen.bottom() - 2; }));
    form.gEditorClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form2));
    ASSERT_TRUE(runUntil([&] { return form2.frameGeometry().height() > form2.height(); }));
    const QRect frame = form2.frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << "image editor at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " on " << screen.width() << "x" << screen.height();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    const std::optional<ScreenWithWindowManager> display =
        GTEST_FLAG_GET(list_tests) ? std::nullopt : ScreenWithWindowManager::start(gSkipReason);
    if (display)
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int code = 0;
    {
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    return code;
}
