#pragma once

#include "editor/document/document.h"
#include "editor/filestate/file_state.h"

#include <filesystem>
#include <functional>
#include <string>

// New, Open, Save, Save as and the close question of the editor, over the
// document the editing area holds and the dialogs the window shows. The
// question and saving follow FileState; this adds the editor's own: its
// texts, reading *.abc documents, recovered documents, the recent documents.
// No Qt: the window supplies both sides, tests supply fakes.
namespace lum::editor {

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
    // The document was saved to `file` (after used()): a moment the user
    // looks at what became of the work.
    virtual void saved(const std::filesystem::path& file) { (void)file; }
};

class FileCommands : private FileContent {
public:
    FileCommands(EditedDocument& doc, FileDialogs& dialogs);

    void setHistory(FileHistory* history) { history_ = history; }
    // Called after every change of the caption, so the window's follows it.
    void setCaptionListener(std::function<void()> listener) {
        file_.setNameListener(std::move(listener));
    }

    // Each returns whether the command was carried out.
    bool newDocument();
    bool open();
    bool save() { return file_.save(); }
    bool saveAs() { return file_.saveAs(); }
    // Open without the dialog (the command line, the recent documents): the
    // modified check, then the file. A file that cannot be loaded is reported
    // and leaves the open document as it was.
    bool openFile(const std::filesystem::path& path);
    // A recovered document: shown as modified under the name of the file it
    // belongs to, so Save writes where the user meant.
    void restore(const document::Document& doc, const std::filesystem::path& fileName);
    // The close question: true when the window may close.
    bool mayClose() { return file_.modifiedCheck(); }

    const std::filesystem::path& fileName() const { return file_.fileName(); }
    std::string caption() const;

private:
    bool isModified() const override { return doc_.isModified(); }
    bool writeTo(const std::filesystem::path& path) override;
    bool load(const std::filesystem::path& path);

    EditedDocument& doc_;
    FileDialogs& dialogs_;
    FileHistory* history_ = nullptr;
    FileState file_;
};

} // namespace lum::editor
