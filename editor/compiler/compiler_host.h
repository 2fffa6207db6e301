#pragma once

#include "editor/calibration/calibration_fields.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What a check needs of the program around it: the check window (log,
// progress, start button, height), the editor (selection, focus, front), the
// two calibration texts and the folder the output files go to. The check
// window's model `CheckSession` implements it over the window and the editor
// (the editor being its `CheckedEditor`); lumtool has `ConsoleHost`, the live
// preview `MemoryHost`, which keeps the program in memory.
namespace lum::compiler {

enum class WindowForm { Tall, Short }; // the log shown, or only the button row

using calibration::Sensor;

class OutputFile;

// The two files a check writes into.
struct CheckOutputs {
    std::unique_ptr<OutputFile> program;
    std::unique_ptr<OutputFile> listing;
};

class CompilerHost {
public:
    virtual ~CompilerHost() = default;

    // Check window.
    virtual void clearLog() = 0;
    virtual void appendLogLine(std::string_view utf8) = 0;
    virtual void selectLastLogLine() = 0;
    virtual void setProgressMaximum(std::size_t maximum) = 0;
    virtual void setProgressPosition(std::size_t position) = 0;
    virtual bool isStartEnabled() const = 0;
    virtual void setStartEnabled(bool enabled) = 0;
    virtual void setWindowForm(WindowForm form) = 0;
    // A message box owned by the check window, with the error icon.
    virtual void showErrorMessage(std::string_view caption, std::string_view text) = 0;
    // The program's general error report (a failed write, for example).
    virtual void reportFailure(std::string_view message) = 0;
    // Lets the user interface handle what is pending (repaint, Esc, the stop
    // command). Returns true when the user asked to stop the check.
    virtual bool processPendingInput() = 0;
    // Whether the user can stop a running check (Esc, the stop button); the
    // start line offers Esc only then.
    virtual bool canStop() const { return true; }

    // Editor.
    virtual void placeCaretBefore(std::size_t item) = 0;
    virtual void selectItem(std::size_t item) = 0;
    virtual void focusEditor() = 0;
    virtual void bringEditorToFront() = 0;

    // Calibration texts, read and written back in normalised form.
    virtual std::string calibrationText(Sensor sensor) const = 0;
    virtual void setCalibrationText(Sensor sensor, const std::string& text) = 0;

    // Where cmpres8.dat and cmpres.bak are written.
    virtual std::filesystem::path outputFolder() const = 0;

    // Another check writes into the output folder. Returns true to wait
    // until it ends, having told the user so; false (a window, which must
    // not hang) refuses this check with a message.
    virtual bool waitForOtherCheck() { return false; }

    // Files of the host's own for the program and its listing, both empty,
    // instead of cmpres8.dat and cmpres.bak in outputFolder(): a host that
    // keeps the program in memory gives them. None by default.
    virtual std::optional<CheckOutputs> ownOutputs();
};

} // namespace lum::compiler
