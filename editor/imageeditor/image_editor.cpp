/*
 * Carries out the image editor's commands on the one picture in grid_, while file_ holds its file
 * name and runs the question about unsaved drawing. Commands that replace the picture ask first,
 * then fill the grid, and only then settle the name and the modified mark. Files come in through
 * readForUse, made pictures and pictograms through takeUnnamed. inMessage_ remembers what was last
 * inserted, so that mayReplace can skip the question for it.
 */
#include "editor/imageeditor/image_editor.h"

#include "common/messages/shown_name.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_messages.h"

#include <exception>

namespace lum::imageeditor {

ImageEditor::ImageEditor(PictureTarget& target, ImageEditorPrompts& prompts)
    : target_(target), prompts_(prompts),
      file_(*this, prompts, {texts::kSaveQuestionCaption, texts::kSaveQuestion}) {
    create();
}

std::string ImageEditor::caption(std::string_view title) const {
    const auto& fileName = file_.fileName();
    std::string name =
        fileName.empty() ? std::string(messages::kUnnamed) : fileName.filename().string();
    return name + std::string(title) + std::string(texts::kProductSuffix);
}

std::string ImageEditor::statusText() const {
    return grid_.modified() ? std::string(texts::kModified) : std::string();
}

// The reset comes first, so that the modified check in newPicture meets the grid as reset left it
// rather than the earlier drawing.
void ImageEditor::create() {
    grid_.reset();
    newPicture();
}

// Falls through to create() in three cases: the document throws, there is no picture or an empty
// one at the caret, or the grid refuses the picture with an ImageError.
void ImageEditor::show() {
    std::optional<image::Bitmap> atCaret;
    try {
        atCaret = target_.pictureAtCaret();
    } catch (const std::exception&) {
        // A picture the document cannot hand over is no picture to edit.
        atCaret.reset();
    }
    if (atCaret && !atCaret->empty()) {
        try {
            grid_.takePicture(*atCaret);
            return;
        } catch (const image::ImageError&) {
            // Too large to edit: start afresh as without a picture.
        }
    }
    create();
}

bool ImageEditor::newPicture() {
    if (!file_.modifiedCheck())
        return false;
    file_.setFileName({});
    grid_.makeNew();
    return true;
}

bool ImageEditor::open() {
    // Asked before the file dialog, so that a user who cancels here has not chosen a file for
    // nothing.
    if (!file_.modifiedCheck())
        return false;
    const auto path = prompts_.chooseFileToOpen();
    if (!path)
        return false;
    const auto read = readForUse(*path);
    if (!read)
        return false;
    // A converted image becomes a new unnamed picture, so that Save never
    // writes over the image it came from.
    if (read->converted)
        return takeNew(read->picture);
    try {
        grid_.takePicture(read->picture);
    } catch (const image::ImageError& e) {
        showFileError(pictureFileMessage(texts::kOpenFailed, *path, e), pictureFileDetails(e));
        return false;
    }
    // Set only once the grid has the picture: after a failed open the old name stays, and Save
    // does not turn to a file that was never opened.
    file_.setFileName(*path);
    return true;
}

// Tries the file as it stands, then the conversion, then falls back on what was decoded. A bitmap
// of 20 rows goes to importImage; if that offers nothing, it is returned with `converted` false,
// so open() keeps its file name.
std::optional<ImageEditor::FilePicture> ImageEditor::readForUse(const std::filesystem::path& path) {
    std::optional<image::Bitmap> picture;
    std::optional<image::ImageError> failure;
    try {
        picture = readPictureFile(path);
    } catch (const image::ImageError& e) {
        // Held back rather than shown, because the conversion may still be able to read the file.
        failure = e;
    }
    if (picture && picture->height() == kPictureHeight)
        return FilePicture{std::move(*picture), false};
    // Not a picture of ours as it stands: any other image goes through the
    // conversion, where one is offered.
    if (auto imported = prompts_.importImage(path)) {
        if (imported->picture)
            return FilePicture{std::move(*imported->picture), true};
        // With neither picture nor refusal the user cancelled, and no error is shown.
        if (imported->refusal)
            showFileError(pictureFileMessage(texts::kOpenFailed, path, *imported->refusal),
                          pictureFileDetails(*imported->refusal));
        return std::nullopt;
    }
    // The try block above leaves either `picture` or `failure` set, so `failure` has a value here.
    if (!picture) {
        showFileError(pictureFileMessage(texts::kOpenFailed, path, *failure),
                      pictureFileDetails(*failure));
        return std::nullopt;
    }
    return FilePicture{std::move(*picture), false};
}

std::optional<image::Bitmap> ImageEditor::pictureFromFile(const std::filesystem::path& path) {
    auto read = readForUse(path);
    if (!read)
        return std::nullopt;
    return std::move(read->picture);
}

// Compares the pictures themselves, not a flag: changing a dot after inserting brings the question
// back, and changing it back again drops it.
bool ImageEditor::mayReplace() {
    if (inMessage_ && *inMessage_ == grid_.picture())
        return true;
    return file_.modifiedCheck();
}

bool ImageEditor::usePicture(const image::Bitmap& picture) {
    if (!mayReplace())
        return false;
    return takeNew(picture);
}

// Like usePicture but leaves the picture unmodified, so the next replacement has nothing to ask
// about.
bool ImageEditor::usePictogram(const image::Bitmap& picture) {
    if (!mayReplace())
        return false;
    return takeUnnamed(picture, false);
}

bool ImageEditor::insertMade(const image::Bitmap& picture) {
    if (!usePicture(picture))
        return false;
    // May throw. The lines after it are then skipped, so the made picture stays in the grid marked
    // as unsaved and inMessage_ keeps its earlier value. A picture of 20 by 8 goes in at 60 by 24.
    target_.insertPicture(picture, 3 * picture.width(), 3 * picture.height());
    inMessage_ = picture;
    grid_.clearModified();
    return true;
}

bool ImageEditor::takeNew(const image::Bitmap& picture) {
    return takeUnnamed(picture, true);
}

// When the grid refuses the picture, the error is shown and neither the file name nor the modified
// mark is touched here.
bool ImageEditor::takeUnnamed(const image::Bitmap& picture, bool modified) {
    try {
        grid_.takePicture(picture);
    } catch (const image::ImageError& e) {
        prompts_.showError(std::string(texts::kErrorCaptionPrefix) + caption(),
                           pictureProblemCause(e));
        return false;
    }
    file_.setFileName({});
    if (modified)
        grid_.markModified();
    else
        grid_.clearModified();
    return true;
}

bool ImageEditor::writeTo(const std::filesystem::path& path) {
    try {
        writePictureFile(path, grid_.picture());
    } catch (const image::ImageError& e) {
        showFileError(pictureFileMessage(texts::kSaveFailed, path, e), pictureFileDetails(e));
        return false;
    }
    // Cleared only after the file is written, so a failed save leaves the drawing counted as
    // unsaved.
    grid_.clearModified();
    return true;
}

// Unlike insertMade it leaves the modified mark alone. usePicture and usePictogram then skip the
// question through inMessage_, while New, Open and closing go straight to the modified check.
void ImageEditor::insert() {
    const auto& picture = grid_.picture();
    try {
        target_.insertPicture(picture, 3 * picture.width(), 3 * picture.height());
        inMessage_ = picture;
    } catch (const std::exception&) {
        // Insert reports nothing: the document simply stays as it was.
    }
}

std::vector<std::uint8_t> ImageEditor::dragData() const {
    return pictureDragData(grid_.picture());
}

void ImageEditor::showFileError(const std::string& message, const std::string& details) {
    prompts_.showError(std::string(texts::kErrorCaptionPrefix) + caption(), message, details);
}

} // namespace lum::imageeditor
