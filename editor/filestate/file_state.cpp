#include "editor/filestate/file_state.h"

namespace lum::editor {

void FileState::setFileName(const std::filesystem::path& fileName) {
    if (fileName == fileName_)
        return;
    fileName_ = fileName;
    if (nameChanged_)
        nameChanged_();
}

bool FileState::modifiedCheck() {
    if (!content_.isModified())
        return true;
    switch (dialogs_.askSaveChanges(question_)) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Yes:
        return save();
    case SaveAnswer::No:
        content_.changesGivenUp();
        return true;
    }
    return false;
}

bool FileState::save() {
    if (fileName_.empty())
        return saveAs();
    return content_.writeTo(fileName_);
}

bool FileState::saveAs() {
    const auto path = dialogs_.chooseFileToSave();
    if (!path)
        return false;
    // The new name is taken only once the content is in that file, so that
    // after a failure the caption and the file a later Save writes to are
    // still the ones on the disk.
    if (!content_.writeTo(*path))
        return false;
    setFileName(*path);
    return true;
}

} // namespace lum::editor
