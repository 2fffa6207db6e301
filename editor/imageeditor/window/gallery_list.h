#pragma once

#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/pictogram_index.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <cstddef>
#include <string_view>
#include <vector>

class QFontMetrics;

// The gallery's list: the pictograms a search shows, best first, and how one
// is drawn.
namespace lum::imageeditor {

// The pictograms shown, with their Russian names (also as tooltips) and
// their previews. A preview is drawn when the view asks for it, for the items
// in sight, and not kept: the gallery holds only the pictures themselves.
// A dragged pictogram carries its picture as the editor's preview does.
class GalleryModel : public QAbstractListModel {
    Q_OBJECT

public:
    // A preview shows each LED as this many pixels square.
    static constexpr int kPreviewScale = 4;

    using QAbstractListModel::QAbstractListModel;

    // `pictures` holds one picture for each of `pictograms`; all are shown.
    void setGallery(std::vector<Pictogram> pictograms, std::vector<image::Bitmap> pictures);
    // Shows the pictograms that match `query` (UTF-8), best first.
    void search(std::string_view query);

    const image::Bitmap& picture(const QModelIndex& index) const;
    // The widest preview of the gallery, in pixels; the names of all of it.
    int widestPreview() const;
    QStringList names() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    std::vector<Pictogram> pictograms_;
    std::vector<image::Bitmap> pictures_;
    std::vector<std::size_t> shown_; // the rows, as places in pictograms_
};

// Draws a pictogram's preview with its whole name centred under it, on at
// most two lines; every item gets one cell, wide enough for the widest
// preview and for every name of the gallery on two lines.
class GalleryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Sizes the cell for `model`'s gallery in the view's font.
    void fit(const GalleryModel& model, const QFontMetrics& metrics);
    QSize cellSize() const { return cell_; }
    // Where the name goes within a cell at `cell`.
    QRect nameRect(const QRect& cell) const;

    // The name as drawn in `width`: broken at blanks into at most two lines,
    // the second cut short with "…" when the name needs more.
    static QStringList nameLines(const QString& name, const QFontMetrics& metrics, int width);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QSize cell_{1, 1};
    int previewHeight_ = 0;
    int lineHeight_ = 0;
};

} // namespace lum::imageeditor
