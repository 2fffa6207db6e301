#pragma once

#include "editor/link/link_controller.h"

#include <string>
#include <vector>

namespace lum::test {

// The link window's prompts: they answer by themselves and keep what they
// were shown.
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

} // namespace lum::test
