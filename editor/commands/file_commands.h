#pragma once

#include "editor/document/document.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// New, Open, Save, Save as and the close question of the editor, over the
// document the editing area holds and the dialogs the window shows. No Qt:
// the window supplies both sides, tests supply fakes.
namespace lum::editor {

enum class SaveAnswer { Yes, No, Cancel };

// The questions and notices of the file commands.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The "Save file now?" question of the modified check.
    virtual SaveAnswer askSaveChanges() = 0;
    // An existing *.abc file to open, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    // A file to save to (the dialog has asked before overwriting), or
    // nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToSave() = 0;
    virtual void showFileError(std::string_view caption, std::string_view text) = 0;
};

// The document shown in the editing area.
class EditedDocument {
public:
    virtual ~EditedDocument() = default;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    // Empties the document: initial style table, not modified, no undo.
    virtual void clearDocument() = 0;
    // Replaces the document: not modified, no undo.
    virtual void loadDocument(const document::Document& doc) = 0;
    virtual document::Document document() const = 0;
};

// Told of the files the commands use, for the recent documents list.
class FileHistory {
public:
    virtual ~FileHistory() = default;
    // A document was opened from or saved to `file`.
    virtual void used(const std::filesystem::path& file) = 0;
    // `file` was to be opened but is no longer there.
    virtual void vanished(const std::filesystem::path& file) = 0;
};

class FileCommands {
public:
    FileCommands(EditedDocument& doc, FileDialogs& dialogs) : doc_(doc), dialogs_(dialogs) {}

    void setHistory(FileHistory* history) { history_ = history; }

    // Each returns whether the command was carried out.
    bool newDocument();
    bool open();
    bool save();
    bool saveAs();
    // Open without the dialog (the command line, the recent documents): the
    // modified check, then the file. A file that cannot be loaded is reported
    // and leaves the open document as it was.
    bool openFile(const std::filesystem::path& path);
    // A recovered document: shown as modified under the name of the file it
    // belongs to, so Save writes where the user meant.
    void restore(const document::Document& doc, const std::filesystem::path& fileName);
    // The close question: true when the window may close.
    bool mayClose() { return modifiedCheck(); }

    const std::filesystem::path& fileName() const { return fileName_; }
    std::string caption() const { return caption_; }

private:
    // Asks to save a modified document; false abandons the command that asked.
    bool modifiedCheck();
    bool saveTo(const std::filesystem::path& path);
    bool load(const std::filesystem::path& path);

    EditedDocument& doc_;
    FileDialogs& dialogs_;
    FileHistory* history_ = nullptr;
    std::filesystem::path fileName_;
    std::string caption_ = documentCaptionFor({});
    static std::string documentCaptionFor(const std::filesystem::path& path);
};

} // namespace lum::editor
