#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// The rules the file commands of the editor's windows share: the question
// before unsaved changes are given up, Save falling back to Save as while
// there is no name, a new name taken only once the content is in that file.
// What is written and how a window asks are supplied from outside.
namespace lum::editor {

enum class SaveAnswer { Yes, No, Cancel };

// The words of the question before unsaved changes are given up; each window
// asks in its own. The texts are the windows' constants, alive as long as
// the program.
struct SaveQuestion {
    std::string_view caption;
    std::string_view text;
};

// The questions and file dialogs of a window's file commands. The window
// shows real dialogs; tests answer with fakes.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The question with Yes, No and Cancel.
    virtual SaveAnswer askSaveChanges(const SaveQuestion& question) = 0;
    // A file to open, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    // A file to save to (the dialog has asked before overwriting), or
    // nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToSave() = 0;
    // A message box with the error icon (UTF-8); `details`, when not empty,
    // behind the box's details button: the technical words of a fault.
    virtual void showError(std::string_view caption, std::string_view text,
                           std::string_view details = {}) = 0;
};

// What a window keeps in a file: the editor's document, the image editor's
// picture.
class FileContent {
public:
    virtual ~FileContent() = default;
    virtual bool isModified() const = 0;
    // Writes the content to `path`; on success it is no longer modified. A
    // failure is reported to the user and returns false.
    virtual bool writeTo(const std::filesystem::path& path) = 0;
    // The user answered No: the changes are given up. Content that stays
    // until the command replaces it may keep its modified flag.
    virtual void changesGivenUp() {}
};

// The file a window's content belongs to, and the commands that save it.
class FileState {
public:
    FileState(FileContent& content, FileDialogs& dialogs, SaveQuestion question)
        : content_(content), dialogs_(dialogs), question_(question) {}

    // Empty while the content belongs to no file.
    const std::filesystem::path& fileName() const { return fileName_; }
    // The content now belongs to `fileName` (opened, restored) or, when it is
    // empty, to no file (new).
    void setFileName(const std::filesystem::path& fileName);
    // Called after every change of the file name, so a caption follows it.
    void setNameListener(std::function<void()> listener) { nameChanged_ = std::move(listener); }

    // Before a command that gives up the content: asks about unsaved changes
    // and saves on Yes. False when the command must stop (cancelled, or the
    // save did not happen).
    bool modifiedCheck();
    // Each returns whether the content was written.
    bool save();
    bool saveAs();

private:
    FileContent& content_;
    FileDialogs& dialogs_;
    SaveQuestion question_;
    std::filesystem::path fileName_;
    std::function<void()> nameChanged_;
};

} // namespace lum::editor
