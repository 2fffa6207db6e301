#include "editor/imageeditor/window/gallery_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/document/qt/bitmap_qt.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/imageeditor/window/picture_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QVBoxLayout>

namespace lum::imageeditor {
namespace {

constexpr int kShownScale = 2;
constexpr int kWidestPictogram = 64;

} // namespace

QMimeData* GalleryList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.isEmpty())
        return nullptr;
    const auto row = static_cast<std::size_t>(this->row(items.constFirst()));
    if (row >= pictures.size())
        return nullptr;
    const auto bytes = pictureDragData(pictures[row]);
    auto* data = new QMimeData;
    data->setData(qtui::toQString(kPictureMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    return data;
}

TGalleryDialog::TGalleryDialog(const std::filesystem::path& folder, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(qtui::toQString(texts::kGalleryTitle));
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    SearchEdit = new QLineEdit(this);
    SearchEdit->setPlaceholderText(qtui::toQString(texts::kGallerySearchHint));
    SearchEdit->setClearButtonEnabled(true);
    searchRow->addWidget(new QLabel(qtui::toQString(texts::kGallerySearch), this));
    searchRow->addWidget(SearchEdit);
    layout->addLayout(searchRow);

    List = new GalleryList(this);
    List->setViewMode(QListView::IconMode);
    List->setIconSize(QSize(kWidestPictogram * kShownScale, 8 * kShownScale));
    List->setGridSize(QSize(kWidestPictogram * kShownScale + 16, 8 * kShownScale + 40));
    List->setResizeMode(QListView::Adjust);
    List->setMovement(QListView::Static);
    List->setWordWrap(true);
    List->setUniformItemSizes(true);
    List->setDragEnabled(true);
    List->setDragDropMode(QAbstractItemView::DragOnly);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(List);

    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->hide();
    layout->addWidget(Problem);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    resize(640, 480);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (chosen())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(SearchEdit, &QLineEdit::textChanged, this, &TGalleryDialog::search);
    load(folder);
}

void TGalleryDialog::load(const std::filesystem::path& folder) {
    try {
        pictograms_ = readPictogramIndex(folder);
    } catch (const PictogramIndexError& e) {
        Problem->setText(qtui::toQString(texts::kGalleryMissing) + ": " +
                         QString::fromStdString(e.what()));
        Problem->show();
        return;
    }
    std::vector<Pictogram> shown;
    for (auto& p : pictograms_) {
        image::Bitmap picture;
        try {
            picture = readPictureFile(folder / p.file);
        } catch (const image::ImageError&) {
            // A damaged file is left out; the rest of the gallery still works.
            continue;
        }
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(image::toQImage(picture, kShownScale))),
                                QString::fromStdString(p.russianName), List);
        item->setToolTip(QString::fromStdString(p.englishName));
        List->pictures.push_back(std::move(picture));
        shown.push_back(std::move(p));
    }
    pictograms_ = std::move(shown);
    if (List->count() > 0)
        List->setCurrentRow(0);
}

void TGalleryDialog::search(const QString& query) {
    const std::string words = query.toStdString();
    QListWidgetItem* firstShown = nullptr;
    for (int row = 0; row < List->count(); ++row) {
        const bool match = matchesQuery(pictograms_[static_cast<std::size_t>(row)], words);
        List->item(row)->setHidden(!match);
        if (match && !firstShown)
            firstShown = List->item(row);
    }
    if (!List->currentItem() || List->currentItem()->isHidden())
        List->setCurrentItem(firstShown);
}

std::optional<image::Bitmap> TGalleryDialog::chosen() const {
    const auto* item = List->currentItem();
    if (!item || item->isHidden())
        return std::nullopt;
    return List->pictures[static_cast<std::size_t>(List->row(item))];
}

} // namespace lum::imageeditor
