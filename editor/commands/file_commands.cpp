#include "editor/commands/file_commands.h"

#include "editor/commands/captions.h"
#include "editor/commands/document_messages.h"
#include "editor/document/abc_file.h"

#include <new>

namespace lum::editor {

std::string FileCommands::documentCaptionFor(const std::filesystem::path& path) {
    return documentCaption(path);
}

bool FileCommands::modifiedCheck() {
    if (!doc_.isModified())
        return true;
    switch (dialogs_.askSaveChanges()) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Yes:
        return save();
    case SaveAnswer::No:
        return true;
    }
    return false;
}

bool FileCommands::newDocument() {
    if (!modifiedCheck())
        return false;
    fileName_.clear();
    caption_ = documentCaption(fileName_);
    doc_.clearDocument();
    return true;
}

bool FileCommands::open() {
    if (!modifiedCheck())
        return false;
    const auto path = dialogs_.chooseFileToOpen();
    if (!path)
        return false;
    return load(*path);
}

bool FileCommands::openFile(const std::filesystem::path& path) {
    if (!modifiedCheck())
        return false;
    return load(path);
}

bool FileCommands::load(const std::filesystem::path& path) {
    // The file is read whole before anything changes: a file that cannot be
    // read leaves the open document, its name and its modified flag alone.
    document::Document loaded;
    try {
        loaded = document::loadDocument(path);
    } catch (const document::DocumentError& e) {
        dialogs_.showFileError(kOpenFailedCaption, openFailedMessage(path, e));
        std::error_code ec;
        if (history_ && !std::filesystem::exists(path, ec))
            history_->vanished(path);
        return false;
    } catch (const std::bad_alloc&) {
        dialogs_.showFileError(kOpenFailedCaption, openOutOfMemoryMessage(path));
        return false;
    }
    doc_.loadDocument(loaded);
    fileName_ = path;
    caption_ = documentCaption(fileName_);
    if (history_)
        history_->used(fileName_);
    return true;
}

void FileCommands::restore(const document::Document& doc, const std::filesystem::path& fileName) {
    doc_.loadDocument(doc);
    doc_.setModified(true);
    fileName_ = fileName;
    caption_ = documentCaption(fileName_);
}

bool FileCommands::save() {
    if (fileName_.empty())
        return saveAs();
    return saveTo(fileName_);
}

bool FileCommands::saveAs() {
    const auto path = dialogs_.chooseFileToSave();
    if (!path)
        return false;
    // The new name is taken only once the document is in that file, so a
    // failed Save as leaves the caption and the name true to the disk.
    if (!saveTo(*path))
        return false;
    fileName_ = *path;
    caption_ = documentCaption(fileName_);
    return true;
}

bool FileCommands::saveTo(const std::filesystem::path& path) {
    try {
        document::saveDocument(doc_.document(), path);
    } catch (const document::ReadOnlyDocumentError&) {
        dialogs_.showFileError(kSaveFailedCaption, readOnlyFileText(path));
        return false;
    } catch (const document::DocumentError& e) {
        dialogs_.showFileError(kSaveFailedCaption, saveFailedMessage(path, e));
        return false;
    } catch (const std::bad_alloc&) {
        dialogs_.showFileError(kSaveFailedCaption, saveOutOfMemoryMessage(path));
        return false;
    }
    doc_.setModified(false);
    if (history_)
        history_->used(path);
    return true;
}

} // namespace lum::editor
