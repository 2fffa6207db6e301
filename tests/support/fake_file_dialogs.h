#pragma once

#include "editor/filestate/file_state.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lum::test {

// The file commands' dialogs and the modified question, answering from
// queues the test fills and recording what they were shown, so no dialog
// ever blocks a test. An empty queue answers as a user who cancels, or, when
// `strict`, throws: a question the test did not expect. `Base` is the
// interface faked: the file commands' own or a window's, which adds to it.
template <class Base = editor::FileDialogs> class FakeFileDialogs : public Base {
public:
    editor::SaveAnswer askSaveChanges(const editor::SaveQuestion& question) override {
        ++questions;
        asked = std::string(question.caption) + ": " + std::string(question.text);
        shown.push_back(asked);
        if (answers.empty())
            return unanswered(editor::SaveAnswer::Cancel);
        const editor::SaveAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override {
        shown.emplace_back(kOpenDialog);
        return take(openChoices);
    }
    std::optional<std::filesystem::path> chooseFileToSave() override {
        shown.emplace_back(kSaveDialog);
        return take(saveChoices);
    }
    void showError(std::string_view caption, std::string_view text,
                   std::string_view details = {}) override {
        errors.push_back(std::string(caption) + ": " + std::string(text));
        shown.emplace_back(kError);
        errorDetails.emplace_back(details);
    }

    bool strict = false;
    std::deque<editor::SaveAnswer> answers;
    std::deque<std::optional<std::filesystem::path>> openChoices;
    std::deque<std::optional<std::filesystem::path>> saveChoices;
    std::vector<std::string> errors;
    std::vector<std::string> errorDetails; // behind each error's details button
    std::string asked;                     // the words of the last save question
    int questions = 0;
    // Every dialog in the order shown: the question's words, or one of these.
    std::vector<std::string> shown;
    static constexpr const char* kOpenDialog = "open dialog";
    static constexpr const char* kSaveDialog = "save dialog";
    static constexpr const char* kError = "error";

private:
    template <class T> T unanswered(T cancel) const {
        if (strict)
            throw std::logic_error("a question the test did not expect");
        return cancel;
    }
    std::optional<std::filesystem::path> take(std::deque<std::optional<std::filesystem::path>>& q) {
        if (q.empty())
            return unanswered(std::optional<std::filesystem::path>());
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace lum::test
