/*
 * Takes the place of the editor's window in a check and keeps what it was told. Actions become
 * text lines in calls, in the order made, so a test can compare a run of them or the last few. The
 * progress position and the yields are kept as numbers only and leave no line in calls. Some
 * public members work the other way: a test sets onYield, stopAtYield or the calibration texts to
 * steer the check.
 */
#pragma once

#include "editor/compiler/compiler_host.h"

#include <functional>
#include <string>
#include <vector>

namespace lum::test {

// A host that records every call as a short line, so tests can check the
// order of what a check does.
class RecordingHost : public compiler::CompilerHost {
public:
    explicit RecordingHost(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void clearLog() override { calls.push_back("clearLog"); }
    void appendLogLine(std::string_view utf8) override {
        calls.push_back("log " + std::string(utf8));
        // The text is kept here without the "log " prefix, so tests can count log lines or compare
        // them exactly.
        log.emplace_back(utf8);
    }
    void selectLastLogLine() override { calls.push_back("selectLastLogLine"); }
    void setProgressMaximum(std::size_t m) override {
        calls.push_back("progressMax " + std::to_string(m));
    }
    // Only the latest position is kept.
    void setProgressPosition(std::size_t p) override { progress = p; }
    bool isStartEnabled() const override { return startEnabled; }
    void setStartEnabled(bool e) override {
        startEnabled = e;
        calls.push_back(e ? "enableStart" : "disableStart");
    }
    void setWindowForm(compiler::WindowForm f) override {
        calls.push_back(f == compiler::WindowForm::Tall ? "tall" : "short");
    }
    void showErrorMessage(std::string_view caption, std::string_view text) override {
        calls.push_back("messageBox " + std::string(caption) + " | " + std::string(text));
    }
    void reportFailure(std::string_view message) override {
        calls.push_back("failure " + std::string(message));
    }
    bool processPendingInput() override {
        // Counted before onYield runs, so the callback sees the number of its own yield, starting
        // from 1.
        ++yields;
        if (onYield)
            onYield();
        // True for one yield only: with stopAtYield 3, the first two return false and the third
        // true. Because onYield runs first, it can still set stopAtYield for the current yield.
        return stopAtYield != 0 && yields == stopAtYield;
    }
    void placeCaretBefore(std::size_t i) override { calls.push_back("caret " + std::to_string(i)); }
    void selectItem(std::size_t i) override { calls.push_back("select " + std::to_string(i)); }
    void focusEditor() override { calls.push_back("focus"); }
    void bringEditorToFront() override { calls.push_back("front"); }
    std::string calibrationText(compiler::Sensor s) const override {
        // Any sensor other than Pressure reads the humidity text, and the setter below divides
        // them in the same way.
        return s == compiler::Sensor::Pressure ? pressure : humidity;
    }
    void setCalibrationText(compiler::Sensor s, const std::string& t) override {
        (s == compiler::Sensor::Pressure ? pressure : humidity) = t;
    }
    std::filesystem::path outputFolder() const override { return folder_; }

    std::vector<std::string> calls;
    std::vector<std::string> log;
    std::size_t progress = 0;
    std::size_t yields = 0;
    std::size_t stopAtYield = 0; // 0: never
    std::function<void()> onYield;
    // The state before a check; setStartEnabled then changes it, so a test can read how the check
    // left the button.
    bool startEnabled = true;
    std::string pressure = "0";
    std::string humidity = "0";

private:
    // Fixed at construction; checks with this host write their files here.
    std::filesystem::path folder_;
};

} // namespace lum::test
