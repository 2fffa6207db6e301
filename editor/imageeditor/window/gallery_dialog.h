#pragma once

#include "editor/document/bitmap.h"
#include "editor/imageeditor/pictogram_index.h"

#include <QDialog>
#include <QListWidget>
#include <filesystem>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace lum::imageeditor {

// The list of pictograms: each shown at twice its size with its name; a
// pictogram dragged from it carries the picture as the preview's drag does.
class GalleryList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;
    std::vector<image::Bitmap> pictures; // by the items' row

    // What a drag of `items` carries (public, so that tests read it too).
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// "Галерея...": the pictograms of `folder` with a search field. Double click
// or Enter on one accepts the dialog; chosen() is then its picture.
class TGalleryDialog : public QDialog {
    Q_OBJECT

public:
    explicit TGalleryDialog(const std::filesystem::path& folder, QWidget* parent = nullptr);

    std::optional<image::Bitmap> chosen() const;
    // Shows only the pictograms whose names or tags hold every word.
    void search(const QString& query);

    QLineEdit* SearchEdit = nullptr;
    GalleryList* List = nullptr;
    QLabel* Problem = nullptr; // why the gallery shows nothing, when it cannot be read

private:
    void load(const std::filesystem::path& folder);

    std::vector<Pictogram> pictograms_;
};

} // namespace lum::imageeditor
