/*
 * Stands in for the user: a test queues answers beforehand, the window under test consumes them in
 * order, and the test then reads the counters and recorded texts.
 */
#pragma once

#include "editor/app/editor_prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace lum::editor::test {

// Answers the main window's questions from queues and records its notices,
// so no dialog ever blocks a test.
class FakePrompts : public EditorPrompts {
public:
    SaveAnswer askSaveChanges(const SaveQuestion&) override {
        ++questions;
        // An unexpected question is still counted, but gets Cancel instead of a read from an empty
        // queue.
        if (answers.empty())
            return SaveAnswer::Cancel;
        const SaveAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override { return take(openChoices); }
    std::optional<std::filesystem::path> chooseFileToSave() override { return take(saveChoices); }
    // Caption and text are joined as "caption: text" and copied, since the views may not outlive
    // the call.
    void showError(std::string_view caption, std::string_view text) override {
        errors.push_back(std::string(caption) + ": " + std::string(text));
    }
    void showNotFound() override { ++notFound; }
    void showInsertionRefused(std::string_view text) override { refusals.emplace_back(text); }

    static std::optional<std::filesystem::path>
    take(std::deque<std::optional<std::filesystem::path>>& q) {
        // An exhausted queue and a queued nullopt look the same to the caller, so a forgotten
        // answer acts like no choice.
        if (q.empty())
            return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }

    std::deque<SaveAnswer> answers;
    std::deque<std::optional<std::filesystem::path>> openChoices;
    std::deque<std::optional<std::filesystem::path>> saveChoices;
    std::vector<std::string> errors;
    std::vector<std::string> refusals;
    int questions = 0;
    int notFound = 0;
};

} // namespace lum::editor::test
