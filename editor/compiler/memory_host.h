#pragma once

#include "editor/calibration/sensor_ini.h"
#include "editor/compiler/compiler_host.h"

#include <cstdint>
#include <vector>

namespace lum::compiler {

// A check that writes no file and shows nothing: the program's bytes are
// gathered in memory, the listing is dropped, and the calibration texts are
// read from and written back to this host only. The editor's live preview
// compiles through it while the user types.
class MemoryHost final : public CompilerHost {
public:
    explicit MemoryHost(calibration::CalibrationTexts calibration = {})
        : calibration_(std::move(calibration)) {}

    // The program of the last check, as far as it got.
    const std::vector<std::uint8_t>& program() const { return program_; }
    std::vector<std::uint8_t> takeProgram() { return std::move(program_); }

    void clearLog() override {}
    void appendLogLine(std::string_view) override {}
    void selectLastLogLine() override {}
    void setProgressMaximum(std::size_t) override {}
    void setProgressPosition(std::size_t) override {}
    bool isStartEnabled() const override { return true; }
    void setStartEnabled(bool) override {}
    void setWindowForm(WindowForm) override {}
    void showErrorMessage(std::string_view, std::string_view) override {}
    void reportFailure(std::string_view) override {}
    bool processPendingInput() override { return false; }

    void placeCaretBefore(std::size_t) override {}
    void selectItem(std::size_t) override {}
    void focusEditor() override {}
    void bringEditorToFront() override {}

    std::string calibrationText(Sensor sensor) const override;
    void setCalibrationText(Sensor sensor, const std::string& text) override;

    // No folder: nothing is written.
    std::filesystem::path outputFolder() const override { return {}; }
    std::optional<CheckOutputs> ownOutputs() override;

private:
    calibration::CalibrationTexts calibration_;
    std::vector<std::uint8_t> program_;
};

} // namespace lum::compiler
