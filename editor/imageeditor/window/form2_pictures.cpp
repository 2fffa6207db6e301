// The image editor window's ways to a picture without drawing it: the
// pictogram gallery and text as a picture. (Images come in through Open.)

#include "common/qtui/qstring.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/pictogram_folder.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/gallery_dialog.h"
#include "editor/imageeditor/window/text_picture_dialog.h"

#include <QAction>
#include <QMenu>

namespace lum::imageeditor {
void TForm2::addPictureSources(QMenu* menu) {
    GalleryItem =
        menu->addAction(qtui::toQString(texts::kMenuGallery), this, &TForm2::GalleryClick);
    TextPictureItem =
        menu->addAction(qtui::toQString(texts::kMenuTextPicture), this, &TForm2::TextPictureClick);
    chooseFromGallery = [this]() -> std::optional<image::Bitmap> {
        const auto folder = findPictogramFolder();
        if (!folder) {
            prompts_.showError(std::string(texts::kErrorCaptionPrefix) + editor_.caption(),
                               texts::kGalleryMissing);
            return std::nullopt;
        }
        TGalleryDialog dialog(*folder, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
    makeTextPicture = [this]() -> std::optional<image::Bitmap> {
        TTextPictureDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.picture();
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

} // namespace lum::imageeditor
