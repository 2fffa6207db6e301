#pragma once

#include "editor/app/editor_prompts.h"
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

    std::vector<std::string> refusals;
    int notFound = 0;
};

} // namespace lum::editor::test
