#pragma once

#include "editor/calibration/sensor_ini.h"
#include "editor/compiler/compiler_host.h"

#include <ostream>

namespace lum::compiler {

// A check on a terminal: log lines go to the stream one a line, the item the
// editor would point at is named as "item N" just before the error's log
// line, and message boxes and error reports become lines too. There is no
// window to resize and nothing to stop the check.
class ConsoleHost final : public CompilerHost {
public:
    ConsoleHost(std::ostream& log, std::filesystem::path outputFolder,
                calibration::CalibrationTexts calibration)
        : log_(log), outputFolder_(std::move(outputFolder)), calibration_(std::move(calibration)) {}

    void clearLog() override {}
    void appendLogLine(std::string_view utf8) override;
    void selectLastLogLine() override {}
    void setProgressMaximum(std::size_t) override {}
    void setProgressPosition(std::size_t) override {}
    bool isStartEnabled() const override { return startEnabled_; }
    void setStartEnabled(bool enabled) override { startEnabled_ = enabled; }
    void setWindowForm(WindowForm) override {}
    void showErrorMessage(std::string_view caption, std::string_view text) override;
    void reportFailure(std::string_view message) override;
    bool processPendingInput() override { return false; }
    bool canStop() const override { return false; }

    void placeCaretBefore(std::size_t item) override;
    void selectItem(std::size_t item) override;
    void focusEditor() override {}
    void bringEditorToFront() override {}

    std::string calibrationText(Sensor sensor) const override;
    void setCalibrationText(Sensor sensor, const std::string& text) override;
    const calibration::CalibrationTexts& calibration() const { return calibration_; }

    std::filesystem::path outputFolder() const override { return outputFolder_; }
    // A line says that the check waits.
    bool waitForOtherCheck() override;

private:
    std::ostream& log_;
    std::filesystem::path outputFolder_;
    calibration::CalibrationTexts calibration_;
    bool startEnabled_ = true;
};

} // namespace lum::compiler
