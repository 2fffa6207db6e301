#pragma once

#include "editor/imageeditor/image_editor.h"
#include "editor/imageeditor/picture_target.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace lum::test {

// The document side of the image editor: what stands at the caret, and the
// pictures inserted.
class FakeTarget : public imageeditor::PictureTarget {
public:
    struct Inserted {
        image::Bitmap picture;
        int displayWidth = 0;
        int displayHeight = 0;
    };

    std::optional<image::Bitmap> pictureAtCaret() const override { return atCaret; }
    void insertPicture(const image::Bitmap& picture, int w, int h) override {
        if (failInsert)
            throw std::runtime_error("the document refuses");
        inserted.push_back({picture, w, h});
    }

    std::optional<image::Bitmap> atCaret;
    bool failInsert = false;
    std::vector<Inserted> inserted;
};

// Answers the editor's questions from queues filled by the test, and
// records every question asked.
class ScriptedPrompts : public imageeditor::ImageEditorPrompts {
public:
    editor::SaveAnswer askSaveChanges(const editor::SaveQuestion& question) override {
        asked.push_back("save?");
        questions.push_back(std::string(question.caption) + ": " + std::string(question.text));
        return take(answers);
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override {
        asked.push_back("open dialog");
        return take(openChoices);
    }
    std::optional<std::filesystem::path> chooseFileToSave() override {
        asked.push_back("save dialog");
        return take(saveChoices);
    }
    void showError(std::string_view caption, std::string_view text,
                   std::string_view details) override {
        asked.push_back("error");
        errors.push_back(std::string(caption) + " | " + std::string(text));
        errorDetails.emplace_back(details);
    }

    std::deque<editor::SaveAnswer> answers;
    std::deque<std::optional<std::filesystem::path>> openChoices;
    std::deque<std::optional<std::filesystem::path>> saveChoices;
    std::vector<std::string> asked;
    std::vector<std::string> questions; // the words of each save question
    std::vector<std::string> errors;
    std::vector<std::string> errorDetails; // behind each error's details button

private:
    template <class T> static T take(std::deque<T>& queue) {
        if (queue.empty())
            throw std::logic_error("a question the test did not expect");
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

} // namespace lum::test
