#pragma once

#include "editor/filestate/file_state.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_target.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The image editor window's state and what each of its commands does: New,
// Open, Save, Save as, Insert, closing and showing. The question and saving
// follow FileState, as the editor's file commands do. The window implements
// ImageEditorPrompts with its dialogs; tests answer them with fakes.
namespace lum::imageeditor {

using editor::SaveAnswer;

// What the conversion of an image to 8 rows came to: the picture, or why the
// file was refused (shown in picture_messages.h's words); neither when the
// user cancelled.
struct ImportOutcome {
    std::optional<image::Bitmap> picture;
    std::optional<image::ImageError> refusal;
};

// The file commands' dialogs, and the one question of the image editor's own.
class ImageEditorPrompts : public editor::FileDialogs {
public:
    // Brings an image that is not a picture of 8 rows down to one (the
    // window's dialog). Nothing when no conversion is offered: the file then
    // opens as it always has, cut or filled to 8 rows.
    virtual std::optional<ImportOutcome> importImage(const std::filesystem::path&) {
        return std::nullopt;
    }
};

class ImageEditor : private editor::FileContent {
public:
    ImageEditor(PictureTarget& target, ImageEditorPrompts& prompts);

    PictureGrid& grid() { return grid_; }
    const PictureGrid& grid() const { return grid_; }
    const std::filesystem::path& fileName() const { return file_.fileName(); }
    // The window caption: the file's name without its folder, or "Unnamed",
    // then `title` (the window's title in the windows' language) and the
    // product's name.
    std::string caption(std::string_view title = texts::kTitle) const;
    // Called after every change of the caption, so the window's follows it.
    void setCaptionListener(std::function<void()> listener) {
        file_.setNameListener(std::move(listener));
    }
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
    bool save() { return file_.save(); }
    bool saveAs() { return file_.saveAs(); }
    // Puts a copy of the picture at the document's caret, three times
    // enlarged. Failures are ignored.
    void insert();
    // Whether the window may close: asks to save unsaved drawing first.
    bool closeQuery() { return file_.modifiedCheck(); }
    // Makes `picture` (from the gallery, a text, an image) the one edited,
    // asking about unsaved drawing first: unnamed, as new unsaved drawing.
    // False when the user cancelled. Drawing that has gone into the message
    // unchanged since is not lost, and is not asked about.
    bool usePicture(const image::Bitmap& picture);
    // Makes a pictogram of the gallery the one edited, asking about unsaved
    // drawing first: unnamed and, as after New, not modified, for the gallery
    // keeps it and giving it up loses nothing (inserted into the message or
    // not, the next pick asks nothing). False when the user cancelled.
    bool usePictogram(const image::Bitmap& picture);
    // The main window's way to a made picture: usePicture, then the picture
    // goes into the message at the caret straight away; being there, it
    // counts as saved. Throws what the document throws on insertion.
    bool insertMade(const image::Bitmap& picture);
    // A file read as a picture to use: one of 8 rows as it stands, any other
    // image through the conversion (ImageEditorPrompts::importImage).
    // Nothing when the conversion was cancelled or the file refused (the
    // refusal is shown).
    std::optional<image::Bitmap> pictureFromFile(const std::filesystem::path& path);

    // What a drag from the preview carries (kPictureMimeType): the picture
    // as a BMP file.
    std::vector<std::uint8_t> dragData() const;

private:
    bool isModified() const override { return grid_.modified(); }
    // Writes the picture to `path`; reports a failure and returns false.
    bool writeTo(const std::filesystem::path& path) override;
    // The window hides rather than closes and New follows every showing, so
    // drawing given up must not be asked about again.
    void changesGivenUp() override { grid_.clearModified(); }
    // Takes a made picture as new unnamed drawing; the modified check is done.
    bool takeNew(const image::Bitmap& picture);
    // Takes a picture as unnamed, modified or not; reports a failure.
    bool takeUnnamed(const image::Bitmap& picture, bool modified);
    // The modified check before a made picture replaces this one.
    bool mayReplace();
    // A picture file read for Open or for use: converted when it is not a
    // picture of 8 rows and a conversion is offered. Refusals are shown.
    struct FilePicture {
        image::Bitmap picture;
        bool converted = false;
    };
    std::optional<FilePicture> readForUse(const std::filesystem::path& path);
    // `details`: the decoder's own words, behind the box's details button.
    void showFileError(const std::string& message, const std::string& details = {});

    PictureTarget& target_;
    ImageEditorPrompts& prompts_;
    PictureGrid grid_;
    editor::FileState file_;
    // The picture last put into the message, to tell whether the one edited
    // is still that one.
    std::optional<image::Bitmap> inMessage_;
};

} // namespace lum::imageeditor
