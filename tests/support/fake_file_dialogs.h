#pragma once

#include "editor/filestate/file_state.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum::test {

// The file commands' dialogs and the modified question, answering from
// queues the test fills and recording what they were shown, so no dialog
// ever blocks a test. An empty queue answers as a user who cancels. `Base` is
// the interface faked: the file commands' own or a window's, which adds to it.
template <class Base = editor::FileDialogs> class FakeFileDialogs : public Base {
public:
    editor::SaveAnswer askSaveChanges(const editor::SaveQuestion& question) override {
        ++questions;
        asked = std::string(question.caption) + ": " + std::string(question.text);
        if (answers.empty())
            return editor::SaveAnswer::Cancel;
        const editor::SaveAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override { return take(openChoices); }
    std::optional<std::filesystem::path> chooseFileToSave() override { return take(saveChoices); }
    void showError(std::string_view caption, std::string_view text,
                   std::string_view details = {}) override {
        errors.push_back(std::string(caption) + ": " + std::string(text));
        errorDetails.emplace_back(details);
    }

    std::deque<editor::SaveAnswer> answers;
    std::deque<std::optional<std::filesystem::path>> openChoices;
    std::deque<std::optional<std::filesystem::path>> saveChoices;
    std::vector<std::string> errors;
    std::vector<std::string> errorDetails; // behind each error's details button
    std::string asked;                     // the words of the last save question
    int questions = 0;

private:
    static std::optional<std::filesystem::path>
    take(std::deque<std::optional<std::filesystem::path>>& q) {
        if (q.empty())
            return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace lum::test
