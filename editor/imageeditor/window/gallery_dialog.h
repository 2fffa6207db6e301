#pragma once

#include "editor/bmp/bitmap.h"

#include <QDialog>
#include <filesystem>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;

namespace lum::imageeditor {

class GalleryDelegate;
class GalleryModel;

// "Галерея...": the pictograms of `folder` with a search field. Double click
// or Enter on one accepts the dialog; chosen() is then its picture. The
// status line under the list says why the gallery, or which of its
// pictograms, cannot be shown.
class TGalleryDialog : public QDialog {
    Q_OBJECT

public:
    explicit TGalleryDialog(const std::filesystem::path& folder, QWidget* parent = nullptr);

    std::optional<image::Bitmap> chosen() const;
    // Shows only the pictograms whose names or tags hold every word, best
    // first, and chooses the first.
    void search(const QString& query);

    QLineEdit* SearchEdit = nullptr;
    QListView* List = nullptr;
    QLabel* Problem = nullptr;

private:
    void load(const std::filesystem::path& folder);
    void chooseFirst();

    GalleryModel* model_ = nullptr;
    GalleryDelegate* delegate_ = nullptr;
};

} // namespace lum::imageeditor
