/*
 * Serves the engine's calls from the Qt window: time, waits, frames, the program file and the fast
 * drawing setting. Waits run a nested event loop, so window handlers run inside the engine's call
 * and may cut the wait short through wake(). Frames and pauses set a flag that passEnded()
 * consults to slow down empty passes. Each load also compares the file's problem with the last one
 * and reports a change.
 */
#include "emulator/window/window_host.h"

#include "common/effectprogram/codes.h"
#include "common/qtui/qstring.h"
#include "emulator/interpreter/program_file.h"
#include "emulator/interpreter/system_time.h"
#include "emulator/window/ex_panel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace {

// Limits empty passes to about 20 a second (1000 / 50).
constexpr std::chrono::milliseconds kEmptyPassRest{50};

// Why `read` gives the panel nothing to show; empty when it was read.
QString programProblem(const lum::interpreter::ProgramFileRead& read,
                       const std::filesystem::path& path) {
    const QString name = lum::qtui::toQString(path.filename().string());
    const QString nothing = QCoreApplication::translate("WindowHost", " Показывать нечего.");
    switch (read.why.problem) {
    case lum::fileio::ReadProblem::None:
        return {};
    case lum::fileio::ReadProblem::NotFound:
        return QCoreApplication::translate(
                   "WindowHost", "Файла программы %1 нет: проверьте исходный текст в редакторе.")
                   .arg(name) +
               nothing;
    case lum::fileio::ReadProblem::TooLarge: {
        // The size is asked anew and the file may have changed or gone since the read, so the
        // error code overload is used and a failure shows "more than" the limit instead of a
        // number.
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        return QCoreApplication::translate("WindowHost",
                                           "Программа %1 (%2 байт) больше памяти табло (%3 байт): "
                                           "табло её не примет.")
                   .arg(name)
                   .arg(ec ? QCoreApplication::translate("WindowHost", "более %1")
                                 .arg(lum::effectprogram::MAX_UPLOAD_SIZE)
                           : QString::number(size))
                   .arg(lum::effectprogram::MAX_UPLOAD_SIZE) +
               nothing;
    }
    case lum::fileio::ReadProblem::IsFolder:
    case lum::fileio::ReadProblem::NotRegularFile:
    case lum::fileio::ReadProblem::ReadError:
        break;
    }
    return QCoreApplication::translate("WindowHost", "Файл программы %1 не читается (%2).")
               .arg(name, lum::qtui::toQString(read.problem())) +
           nothing;
}

} // namespace

WindowHost::WindowHost(TExPanel& panel, QCheckBox& fastDrawing, std::filesystem::path programFile,
                       std::function<bool()> stopRequested)
    : panel_(panel), fastDrawing_(fastDrawing), programFile_(std::move(programFile)),
      stopRequested_(std::move(stopRequested)) {
    // Deadlines passed to waitUntil() count in milliseconds from here. The panel and the check box
    // are kept by reference and must outlive this object.
    clock_.start();
}

void WindowHost::wake() {
    // Outside a wait there is nothing to quit; a stop is then noticed by the check at the start of
    // the next waitUntil().
    if (waiting_)
        waiting_->quit();
}

std::int64_t WindowHost::nowMilliseconds() {
    return clock_.elapsed();
}

void WindowHost::processMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WindowHost::waitUntil(std::int64_t deadline) {
    const std::int64_t left = deadline - nowMilliseconds();
    // A late frame or a stop still handles pending events once, so the window keeps responding
    // even when playback never gets to sleep. With a deadline of 1050 at time 1000, 50 ms are left
    // and the loop below runs.
    if (left <= 0 || stopRequested_()) {
        processMessages();
        return;
    }
    QEventLoop loop;
    QTimer timer;
    // Qt's default coarse timer may be off by about 5 percent, 50 ms on a one-second wait.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(left));
    // Set only around exec(), as the loop is a local. Ordinary events are handled without ending
    // the wait; the timer or wake() quits it.
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
}

void WindowHost::showFrame(std::uint8_t, std::span<const std::uint8_t> columns) {
    passShowedSomething_ = true;
    panel_.showFrame(columns);
}

void WindowHost::pauseStarted(int) {
    // A pause counts whatever its length, so passEnded() adds no rest after it.
    passShowedSomething_ = true;
}

// A pass that neither drew nor paused (a missing or invalid program file is
// such a pass) would otherwise be repeated as fast as the file can be read,
// keeping a processor busy. Resting briefly between such passes changes
// nothing on screen, and a new file is still picked up within a blink.
void WindowHost::passEnded() {
    if (!passShowedSomething_ && !stopRequested_())
        waitUntil(nowMilliseconds() + kEmptyPassRest.count());
    passShowedSomething_ = false;
}

bool WindowHost::fastDrawing() {
    return fastDrawing_.isChecked();
}

std::optional<std::vector<std::uint8_t>> WindowHost::loadProgram() {
    auto read = lum::interpreter::readProgramFile(programFile_);
    // The program is loaded again and again, so only a change is reported: a file that stays
    // missing is reported once, and its return reports an empty text. The first good read reports
    // nothing, as the stored text starts empty.
    if (QString problem = programProblem(read, programFile_); problem != programProblem_) {
        programProblem_ = std::move(problem);
        if (programProblemChanged)
            programProblemChanged(programProblem_);
    }
    // Taken last, because the problem text above is built from the same result.
    return std::move(read).take();
}

lum::fonts::LocalTime WindowHost::localTime() {
    return lum::interpreter::systemLocalTime();
}
