#pragma once

#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_target.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The image editor window's state and what each of its commands does: New,
// Open, Save, Save as, Insert, closing and showing. The window implements
// EditorPrompts with its dialogs; tests answer them with fakes.
namespace lum::imageeditor {

enum class SaveAnswer { Yes, No, Cancel };

// What the conversion of an image to 8 rows came to: the picture, or why the
// file was refused; neither when the user cancelled.
struct ImportOutcome {
    std::optional<image::Bitmap> picture;
    std::string refusal;
};

class EditorPrompts {
public:
    virtual ~EditorPrompts() = default;

    // "Save changes?" with Yes, No and Cancel.
    virtual SaveAnswer askSaveChanges() = 0;
    // The open and save dialogs; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave() = 0;
    // A message box with the error icon (UTF-8).
    virtual void showError(const std::string& caption, const std::string& text) = 0;
    // Brings an image that is not a picture of 8 rows down to one (the
    // window's dialog). Nothing when no conversion is offered: the file then
    // opens as it always has, cut or filled to 8 rows.
    virtual std::optional<ImportOutcome> importImage(const std::filesystem::path&) {
        return std::nullopt;
    }
};

class ImageEditor {
public:
    ImageEditor(PictureTarget& target, EditorPrompts& prompts);

    PictureGrid& grid() { return grid_; }
    const PictureGrid& grid() const { return grid_; }
    const std::filesystem::path& fileName() const { return fileName_; }
    // The window caption: the file's name without its folder, or "Unnamed".
    std::string caption() const;
    // Status panel 0: "Modified" while the picture has unsaved drawing.
    std::string statusText() const;

    // The window's creation steps, also run when it is shown with no
    // picture at the caret: colours red and black, width 8, New.
    void create();
    // The window is being shown: takes over the picture at the caret, if
    // there is one; otherwise starts afresh as on creation.
    void show();

    // Each returns false when it did not go on (cancelled, or a save failed).
    bool newPicture();
    bool open();
    bool save();
    bool saveAs();
    // Puts a copy of the picture at the document's caret, three times
    // enlarged. Failures are ignored.
    void insert();
    // Whether the window may close: asks to save unsaved drawing first.
    bool closeQuery();
    // Makes `picture` (from the gallery, a text, an image) the one edited,
    // asking about unsaved drawing first: unnamed, as new unsaved drawing.
    // False when the user cancelled.
    bool usePicture(const image::Bitmap& picture);

    // What a drag from the preview carries (kPictureMimeType): the picture
    // as a BMP file.
    std::vector<std::uint8_t> dragData() const;

private:
    // Asks to save unsaved drawing; false when the command must stop.
    bool modifiedCheck();
    // Writes the picture to `path`; reports a failure and returns false.
    bool writeTo(const std::filesystem::path& path);
    // Takes a made picture as new unnamed drawing; the modified check is done.
    bool takeNew(const image::Bitmap& picture);
    void showFileError(const std::string& message);

    PictureTarget& target_;
    EditorPrompts& prompts_;
    PictureGrid grid_;
    std::filesystem::path fileName_;
};

} // namespace lum::imageeditor
