/*
 * Builds a modal picker in which one current list item stands for the user's choice. The
 * constructor lays out the widgets and then loads the folder into the model, from which the
 * delegate works out a single cell size for the grid. Each edit of the search field refills the
 * model's rows and makes the first one current again. The choice is read back from the list's
 * current index, so no separate copy of it has to be kept in step.
 */
#include "editor/imageeditor/window/gallery_dialog.h"

#include "common/qtui/qstring.h"
#include "common/qtui/qtui.h"
#include "editor/imageeditor/pictogram_gallery.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/gallery_list.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace lum::imageeditor {

TGalleryDialog::TGalleryDialog(const std::filesystem::path& folder, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(qtui::translated("ImageEditorTexts", texts::kGalleryTitle));
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    SearchEdit = new QLineEdit(this);
    SearchEdit->setPlaceholderText(qtui::translated("ImageEditorTexts", texts::kGallerySearchHint));
    SearchEdit->setClearButtonEnabled(true);
    searchRow->addWidget(
        new QLabel(qtui::translated("ImageEditorTexts", texts::kGallerySearch), this));
    searchRow->addWidget(SearchEdit);
    layout->addLayout(searchRow);

    model_ = new GalleryModel(this);
    delegate_ = new GalleryDelegate(this);
    List = new QListView(this);
    List->setViewMode(QListView::IconMode);
    List->setResizeMode(QListView::Adjust);
    List->setMovement(QListView::Static);
    // One size for all: the view lays 4096 items out without asking each.
    List->setUniformItemSizes(true);
    // Has to follow setMovement: Static movement turns dragging off in QListView, and these two
    // calls turn it on again for dragging out only.
    List->setDragEnabled(true);
    List->setDragDropMode(QAbstractItemView::DragOnly);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setItemDelegate(delegate_);
    List->setModel(model_);
    layout->addWidget(List);

    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Problem->hide();
    layout->addWidget(Problem);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    resize(800, 560);

    // OK closes the dialog only when an item is current. After a search that matches nothing it
    // does nothing, and the dialog stays open for another query.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (chosen())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QListView::activated, this, [this] { accept(); });
    connect(SearchEdit, &QLineEdit::textChanged, this, &TGalleryDialog::search);
    load(folder);
}

void TGalleryDialog::load(const std::filesystem::path& folder) {
    PictogramGallery gallery;
    try {
        gallery = readPictogramGallery(folder);
    } catch (const PictogramIndexError& e) {
        Problem->setText(qtui::translated("ImageEditorTexts", texts::kGalleryMissing) + ": " +
                         QString::fromStdString(e.what()));
        Problem->show();
        // The model stays empty, so no item can become current and only Cancel closes the dialog.
        return;
    }
    if (!gallery.leftOut.empty()) {
        Problem->setText(qtui::toQString(leftOutText(gallery.leftOut, qtui::windowsLanguage())));
        Problem->show();
    }
    model_->setGallery(std::move(gallery.pictograms), std::move(gallery.pictures));
    // The order matters: fit() measures the names and pictures the model now holds, and cellSize()
    // is still 1 by 1 before it. The list's own font metrics are used because the names are drawn
    // in that font.
    delegate_->fit(*model_, List->fontMetrics());
    List->setGridSize(delegate_->cellSize());
    chooseFirst();
}

void TGalleryDialog::search(const QString& query) {
    model_->search(query.toStdString());
    chooseFirst();
}

// A model reset drops the current item, so this follows every refill. With no rows index(0) is
// invalid, which leaves nothing current and makes chosen() return nothing.
void TGalleryDialog::chooseFirst() {
    List->setCurrentIndex(model_->index(0));
}

std::optional<image::Bitmap> TGalleryDialog::chosen() const {
    const auto current = List->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return model_->picture(current);
}

} // namespace lum::imageeditor
