/*
 * Carries out the editor's file commands by putting the modified question, the dialogs and the
 * document in order. New and both forms of open ask file_.modifiedCheck first and stop when it
 * refuses; opening then goes through load, which changes the document, the name and the history
 * once the file has been read. Saving is left to file_, which holds this object as its content,
 * with writeTo as the override that does the writing.
 */
#include "editor/commands/file_commands.h"

#include "common/language/translation.h"
#include "editor/commands/captions.h"
#include "editor/commands/document_messages.h"
#include "editor/document/abc_file.h"

#include <new>

namespace lum::editor {

// file_ is declared after doc_ and dialogs_, so both are bound by the time it is handed *this.
FileCommands::FileCommands(EditedDocument& doc, FileDialogs& dialogs)
    : doc_(doc), dialogs_(dialogs), file_(*this, dialogs, {kModifiedCaption, kModifiedText}) {}

std::string FileCommands::caption() const {
    return documentCaption(file_.fileName());
}

bool FileCommands::newDocument() {
    if (!file_.modifiedCheck())
        return false;
    file_.setFileName({});
    doc_.clearDocument();
    return true;
}

bool FileCommands::open() {
    if (!file_.modifiedCheck())
        return false;
    const auto path = dialogs_.chooseFileToOpen();
    if (!path)
        return false;
    return load(*path);
}

bool FileCommands::openFile(const std::filesystem::path& path) {
    if (!file_.modifiedCheck())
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
        const DocumentMessage message = openFailedMessage(path, e);
        dialogs_.showError(language::translatedText("Captions", kOpenFailedCaption), message.text,
                           message.details);
        // The error_code form keeps exists from throwing out of this handler. A file found in
        // place but refused by the reader is not reported as vanished.
        std::error_code ec;
        if (history_ && !std::filesystem::exists(path, ec))
            history_->vanished(path);
        return false;
    } catch (const std::bad_alloc&) {
        dialogs_.showError(language::translatedText("Captions", kOpenFailedCaption),
                           openOutOfMemoryMessage(path));
        return false;
    }
    doc_.loadDocument(loaded);
    file_.setFileName(path);
    if (history_)
        history_->used(path);
    return true;
}

void FileCommands::restore(const document::Document& doc, const std::filesystem::path& fileName) {
    doc_.loadDocument(doc);
    // Must follow loadDocument, which leaves the document unmodified; in the other order the
    // recovered work would count as saved.
    doc_.setModified(true);
    file_.setFileName(fileName);
}

bool FileCommands::writeTo(const std::filesystem::path& path) {
    try {
        // Handlers are tried in order, so the read-only case stands ahead of the general one to
        // get its own text.
        document::saveDocument(doc_.document(), path);
    } catch (const document::ReadOnlyDocumentError&) {
        dialogs_.showError(language::translatedText("Captions", kSaveFailedCaption),
                           readOnlyFileText(path));
        return false;
    } catch (const document::DocumentError& e) {
        const DocumentMessage message = saveFailedMessage(path, e);
        dialogs_.showError(language::translatedText("Captions", kSaveFailedCaption), message.text,
                           message.details);
        return false;
    } catch (const std::bad_alloc&) {
        dialogs_.showError(language::translatedText("Captions", kSaveFailedCaption),
                           saveOutOfMemoryMessage(path));
        return false;
    }
    // Reached once the write has succeeded: after a failure caught above, the modified flag stays
    // as it was and the history hears nothing.
    doc_.setModified(false);
    if (history_) {
        history_->used(path);
        history_->saved(path);
    }
    return true;
}

} // namespace lum::editor
