#pragma once

#include "emulator/interpreter/host.h"
#include "emulator/interpreter/runtime_random.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>

class QCheckBox;
class QEventLoop;
class TExPanel;

// Plays the engine nested in the window's own event handling: while the
// engine holds a frame or pauses, the window's events run inside
// waitUntil(), which sleeps in an event loop until the deadline, an event or
// a stop, so waiting costs no processor time.
class WindowHost : public lum::interpreter::Host {
public:
    WindowHost(TExPanel& panel, QCheckBox& fastDrawing, std::filesystem::path programFile,
               std::function<bool()> stopRequested);

    // Ends the current wait early, so that a stop is seen at once.
    void wake();

    std::int64_t nowMilliseconds() override;
    void processMessages() override;
    void waitUntil(std::int64_t deadline) override;
    void showFrame(std::uint8_t speed, std::span<const std::uint8_t> columns) override;
    bool fastDrawing() override;
    std::optional<std::vector<std::uint8_t>> loadProgram() override;
    lum::fonts::LocalTime localTime() override;
    int random() override { return random_.next(); }
    void pauseStarted(int milliseconds) override;
    void passEnded() override;

    // Why the program file gives nothing to show, in the user's words, or
    // empty when it was read. Called when that changes.
    std::function<void(const QString&)> programProblemChanged;

private:
    TExPanel& panel_;
    QCheckBox& fastDrawing_;
    std::filesystem::path programFile_;
    std::function<bool()> stopRequested_;
    QElapsedTimer clock_;
    lum::interpreter::RuntimeRandom random_;
    QPointer<QEventLoop> waiting_;
    bool passShowedSomething_ = false;
    QString programProblem_;
};
