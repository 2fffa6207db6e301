#pragma once

#include "editor/link/link_controller.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// What the link window's tests share: prompts that answer by themselves and
// keep what they were shown.
namespace lum::test {

class RecordedPrompts : public link::LinkPrompts {
public:
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }

    bool answer = false;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
};

// Calls `step` until `done` holds or a generous deadline passes.
template <class Done, class Step>
bool WaitUntil(Done done, Step step,
               std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace lum::test
