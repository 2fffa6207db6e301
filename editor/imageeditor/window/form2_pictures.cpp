// The image editor window's ways to a picture without drawing it: the
// pictogram gallery, text as a picture and an image file brought to 8 rows,
// each also reached from the main window's "Вставка" menu.

#include "common/qtui/qstring.h"
#include "editor/commands/editor_settings.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/pictogram_folder.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/gallery_dialog.h"
#include "editor/imageeditor/window/text_picture_dialog.h"

#include <QAction>
#include <QMenu>

namespace lum::imageeditor {
// Sets the three source functions along with the menu items. The click handlers and the insert
// methods below both call through them, so replacing one changes both routes. This must run before
// any of those: calling a std::function that was never set throws std::bad_function_call.
void TForm2::addPictureSources(QMenu* menu) {
    GalleryItem = menu->addAction(qtui::translated("ImageEditorTexts", texts::kMenuGallery), this,
                                  &TForm2::GalleryClick);
    TextPictureItem = menu->addAction(qtui::translated("ImageEditorTexts", texts::kMenuTextPicture),
                                      this, &TForm2::TextPictureClick);
    ImageFileItem = menu->addAction(qtui::translated("ImageEditorTexts", texts::kMenuImageFile),
                                    this, &TForm2::ImageFileClick);
    chooseFromGallery = [this]() -> std::optional<image::Bitmap> {
        // Looked up at each call, not once when the menu is built; with no folder the user sees an
        // error and the caller gets an empty result.
        const auto folder = findPictogramFolder();
        if (!folder) {
            prompts_.showError(std::string(texts::kErrorCaptionPrefix) + editor_.caption(),
                               texts::kGalleryMissing);
            return std::nullopt;
        }
        // The dialog lives only for this call; chosen() returns the picture by value, so the
        // result outlives the dialog and its model.
        TGalleryDialog dialog(*folder, prompts_.owner());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
    makeTextPicture = [this]() -> std::optional<image::Bitmap> {
        TTextPictureDialog dialog(prompts_.owner());
        // Without a settings file, or with one that holds no choice, the dialog opens as its
        // constructor left it.
        if (!settingsFile_.empty())
            if (const auto kept = editor::readSettings(settingsFile_).textPicture)
                dialog.setChoice(*kept);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (!settingsFile_.empty()) {
            // Read again after the dialog closes and written back whole with only textPicture
            // replaced, so the other settings stay as the file has them now. Writing a newly made
            // EditorSettings would reset them.
            editor::EditorSettings settings = editor::readSettings(settingsFile_);
            settings.textPicture = dialog.choice();
            editor::writeSettings(settingsFile_, settings);
        }
        return dialog.picture();
    };
    pictureFromImageFile = [this]() -> std::optional<image::Bitmap> {
        const auto path = prompts_.imageFileDialog();
        if (!path)
            return std::nullopt;
        return editor_.pictureFromFile(*path);
    };
}

void TForm2::GalleryClick() {
    // The modified question comes once the user has chosen, so that a
    // cancelled gallery asks nothing.
    if (const auto picture = chooseFromGallery())
        editor_.usePictogram(*picture);
}

void TForm2::TextPictureClick() {
    if (const auto picture = makeTextPicture())
        editor_.usePicture(*picture);
}

void TForm2::ImageFileClick() {
    if (const auto picture = pictureFromImageFile())
        editor_.usePicture(*picture);
}

// The three insert methods differ from the clicks above only in where the picture goes; an empty
// result ends them before the editor is called.
void TForm2::insertFromGallery() {
    if (const auto picture = chooseFromGallery())
        editor_.insertMade(*picture);
}

void TForm2::insertTextPicture() {
    if (const auto picture = makeTextPicture())
        editor_.insertMade(*picture);
}

void TForm2::insertImageFile() {
    if (const auto picture = pictureFromImageFile())
        editor_.insertMade(*picture);
}

} // namespace lum::imageeditor
