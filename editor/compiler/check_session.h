#pragma once

#include "editor/compiler/checked_editor.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/compiler_host.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The check window without its widgets: what it shows, what its commands do
// and how the last check ended. The Qt window only draws this state and
// passes the user's commands in, so all of it is tested without a display.
namespace lum::compiler {

// What the check window shows.
struct CheckWindowState {
    std::vector<std::string> log; // one message a line, UTF-8
    bool lastLineSelected = false;
    std::size_t progressMaximum = 100; // as designed, until a check sets the item count
    std::size_t progressPosition = 0;
    bool startEnabled = true;
    WindowForm form = WindowForm::Tall; // the designed window shows the whole log
};

// Which part of the state a change touched, so that a window redraws only that.
enum class StateChange : std::uint8_t {
    LogCleared,
    LineAppended,
    Selection,
    Progress,
    StartButton,
    Form
};

// The widgets and the event loop around a check session.
class CheckView {
public:
    virtual ~CheckView() = default;
    virtual void stateChanged(const CheckWindowState& state, StateChange change) = 0;
    // Lets the user interface handle what is pending: repaint, Esc, the stop
    // button. The session learns of a stop through CheckSession::stop().
    virtual void letUserInterfaceRun() = 0;
    // A message box owned by the check window, with the error icon.
    virtual void showErrorMessage(std::string_view caption, std::string_view text) = 0;
};

// The two calibration texts the check reads and writes back normalised: the
// fields of the calibration dialog.
using calibration::CalibrationFields;

class CheckSession final : private CompilerHost {
public:
    CheckSession(CheckedEditor& editor, CalibrationFields& calibration,
                 std::filesystem::path outputFolder, CheckView& view)
        : editor_(editor), calibration_(calibration), outputFolder_(std::move(outputFolder)),
          view_(view) {}

    // Runs one check over the editor's document, as it stood at the start,
    // to its end. While a check runs it does nothing and
    // returns CheckOutcome::NotStarted.
    CheckResult start();
    // The stop button and Esc: a running check ends after the item in hand.
    // While no check runs nothing happens, since every check starts afresh.
    void stop();
    // The window was shown: the progress bar starts from nothing.
    void windowShown();

    bool running() const { return running_; }
    // True only when the last check wrote its files with no document error
    // and was not stopped.
    bool lastCheckSucceeded() const {
        return lastOutcome_ && *lastOutcome_ == CheckOutcome::Completed;
    }
    std::optional<CheckOutcome> lastOutcome() const { return lastOutcome_; }
    const CheckWindowState& state() const { return state_; }

private:
    void changed(StateChange change) { view_.stateChanged(state_, change); }

    // CompilerHost: the compiler works through the window state, the editor
    // and the calibration fields.
    void clearLog() override;
    void appendLogLine(std::string_view utf8) override;
    void selectLastLogLine() override;
    void setProgressMaximum(std::size_t maximum) override;
    void setProgressPosition(std::size_t position) override;
    bool isStartEnabled() const override { return state_.startEnabled; }
    void setStartEnabled(bool enabled) override;
    void setWindowForm(WindowForm form) override;
    void showErrorMessage(std::string_view caption, std::string_view text) override;
    void reportFailure(std::string_view message) override;
    bool processPendingInput() override;
    void placeCaretBefore(std::size_t item) override { editor_.placeCaretBefore(item); }
    void selectItem(std::size_t item) override { editor_.selectItem(item); }
    void focusEditor() override { editor_.focusEditor(); }
    void bringEditorToFront() override { editor_.bringEditorToFront(); }
    std::string calibrationText(Sensor sensor) const override {
        return calibration_.calibrationText(sensor);
    }
    void setCalibrationText(Sensor sensor, const std::string& text) override {
        calibration_.setCalibrationText(sensor, text);
    }
    std::filesystem::path outputFolder() const override { return outputFolder_; }

    CheckedEditor& editor_;
    CalibrationFields& calibration_;
    std::filesystem::path outputFolder_;
    CheckView& view_;
    CheckWindowState state_;
    Compiler compiler_{*this};
    bool running_ = false;
    bool stopRequested_ = false;
    std::optional<CheckOutcome> lastOutcome_;
};

} // namespace lum::compiler
