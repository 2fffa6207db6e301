// What the main window keeps between runs, and opening a file named outright.
#include "editor/window/editor_session.h"
#include "editor/window/form1.h"

namespace lum::editor {

void TForm1::startSession(const std::filesystem::path& dataFolder, RecoveryPrompts& prompts,
                          recovery::RecoveryKeeper::Now now) {
    session_.reset();
    session_ = std::make_unique<EditorSession>(*this, dataFolder, prompts, std::move(now));
    setFieldValuesFolder(dataFolder);
}

bool TForm1::openFile(const std::filesystem::path& file) {
    return files_->openFile(file);
}

void TForm1::restoreDocument(const document::Document& doc, const std::filesystem::path& fileName) {
    files_->restore(doc, fileName);
}

} // namespace lum::editor
