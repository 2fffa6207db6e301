#pragma once

#include "editor/window/editor_prompts.h"
#include "tests/support/fake_file_dialogs.h"

#include <string>
#include <vector>

namespace lum::editor::test {

// Answers the main window's questions from queues and records its notices,
// so no dialog ever blocks a test.
class FakePrompts : public lum::test::FakeFileDialogs<EditorPrompts> {
public:
    void showNotFound() override { ++notFound; }
    void showInsertionRefused(std::string_view text) override { refusals.emplace_back(text); }
    std::optional<std::string> askFieldName(const std::vector<std::string>& known) override {
        knownFieldNames = known;
        return fieldName;
    }
    std::optional<document::FieldValues>
    editFieldValues(const document::FieldValues& values) override {
        shownFieldValues = values;
        return editedFieldValues;
    }

    std::vector<std::string> refusals;
    int notFound = 0;
    std::optional<std::string> fieldName;                   // the answer to askFieldName
    std::vector<std::string> knownFieldNames;               // the names it offered
    std::optional<document::FieldValues> editedFieldValues; // the values window's answer
    document::FieldValues shownFieldValues;                 // what it showed
};

} // namespace lum::editor::test
