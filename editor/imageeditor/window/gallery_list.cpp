/*
 * Supplies the rows of a pictogram list and paints them in cells of one size. The model keeps
 * pictograms and pictures as parallel vectors and a third vector of places into them; a search
 * replaces only the places, so the data never moves. The delegate measures the whole gallery once
 * in fit(), and its size hint, name rectangle and painting all rely on the sizes stored there, so
 * fit() has to run after the gallery is set and before anything is drawn.
 */
#include "editor/imageeditor/window/gallery_list.h"

#include "common/qtui/qstring.h"
#include "common/qtui/qtui.h"
#include "editor/bmp/qt/bitmap_qt.h"
#include "editor/imageeditor/pictogram_search.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_target.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

namespace lum::imageeditor {
namespace {

constexpr int kPadding = 6;       // around a cell's preview and name
constexpr int kNameGap = 4;       // between the preview and the name
constexpr int kSlack = 2;         // for the odd pixel measuring and drawing round differently
constexpr int kNarrowestName = 8; // a name's column, in average characters
constexpr int kWidestName = 24;   // beyond this a name is cut short (its tooltip is whole)

// The narrowest width in which `name` takes at most two lines broken at
// blanks: the break that balances the two lines best, or none.
int twoLineWidth(const QString& name, const QFontMetrics& metrics) {
    // Split in the same way as in nameLines, so that runs of blanks count as one both when
    // measuring and when drawing.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    int best = metrics.horizontalAdvance(words.join(u' '));
    // Tries each break and keeps the one whose longer line is shortest. With words 30, 20 and 40
    // wide and a blank of 5, the unbroken name takes 100, a break after the first word max(30, 65)
    // = 65, and after the second max(55, 40) = 55, which wins. A single word skips the loop and
    // keeps its full width.
    for (qsizetype split = 1; split < words.size(); ++split)
        best = std::min(best, std::max(metrics.horizontalAdvance(words.first(split).join(u' ')),
                                       metrics.horizontalAdvance(words.sliced(split).join(u' '))));
    return best;
}

// A pictogram's name in the windows' language: the gallery holds both.
QString shownName(const Pictogram& pictogram) {
    return qtui::toQString(qtui::windowsLanguage() == language::Language::English
                               ? pictogram.englishName
                               : pictogram.russianName);
}

} // namespace

// Both vectors must have the same length and order: one place from shown_ indexes either of them,
// with no check.
void GalleryModel::setGallery(std::vector<Pictogram> pictograms,
                              std::vector<image::Bitmap> pictures) {
    beginResetModel();
    pictograms_ = std::move(pictograms);
    pictures_ = std::move(pictures);
    // Sized from the member, since the parameter has been moved from by now.
    shown_.resize(pictograms_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i)
        shown_[i] = i;
    endResetModel();
}

// Searches the whole gallery, not the rows shown last, so shortening the query brings pictograms
// back. A result of {7, 2} makes row 0 show pictogram 7 and row 1 pictogram 2. The reset tells the
// view that its old indexes no longer hold.
void GalleryModel::search(std::string_view query) {
    beginResetModel();
    shown_ = searchPictograms(pictograms_, query);
    endResetModel();
}

// The index must be valid and within the rows shown; callers check that first. The reference lasts
// until the next setGallery, as a search leaves pictures_ alone.
const image::Bitmap& GalleryModel::picture(const QModelIndex& index) const {
    return pictures_[shown_[static_cast<std::size_t>(index.row())]];
}

// Goes over all pictures, not only the rows shown, so the cell size does not depend on the query.
// A widest picture of 32 pixels gives 128; an empty gallery gives 0.
int GalleryModel::widestPreview() const {
    int widest = 0;
    for (const auto& picture : pictures_)
        widest = std::max(widest, picture.width());
    return widest * kPreviewScale;
}

QStringList GalleryModel::names() const {
    QStringList names;
    for (const auto& pictogram : pictograms_)
        names << shownName(pictogram);
    return names;
}

// A flat list: Qt asks for the children of an item with a valid parent, and items here have none.
int GalleryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto at = shown_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return shownName(pictograms_[at]);
    case Qt::DecorationRole:
        return image::toQImage(pictures_[at], kPreviewScale);
    default:
        return {};
    }
}

Qt::ItemFlags GalleryModel::flags(const QModelIndex& index) const {
    // The view starts a drag only from items with this flag, even when dragging is enabled on the
    // view itself.
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList GalleryModel::mimeTypes() const {
    return {qtui::toQString(kPictureMimeType)};
}

QMimeData* GalleryModel::mimeData(const QModelIndexList& indexes) const {
    // A null result makes the view start no drag. Otherwise only the first index is carried, and
    // the caller takes ownership of the data.
    if (indexes.isEmpty() || !indexes.constFirst().isValid() ||
        indexes.constFirst().row() >= rowCount())
        return nullptr;
    const auto bytes = pictureDragData(picture(indexes.constFirst()));
    auto* data = new QMimeData;
    data->setData(qtui::toQString(kPictureMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    return data;
}

// Must be called again if the gallery or the font changes. Example: an average character of 7
// keeps names between 56 and 168 wide, so a widest two-line name of 100 becomes 102. With a widest
// preview of 128 the cell is 128 + 12 = 140 wide; with a preview 32 high and lines of 16 it is 6 +
// 32 + 4 + 32 + 6 = 80 high.
void GalleryDelegate::fit(const GalleryModel& model, const QFontMetrics& metrics) {
    int nameWidth = 0;
    for (const auto& name : model.names())
        nameWidth = std::max(nameWidth, twoLineWidth(name, metrics));
    nameWidth = std::clamp(nameWidth + kSlack, kNarrowestName * metrics.averageCharWidth(),
                           kWidestName * metrics.averageCharWidth());
    previewHeight_ = kPictureHeight * GalleryModel::kPreviewScale;
    lineHeight_ = metrics.lineSpacing();
    cell_ = QSize(std::max(model.widestPreview(), nameWidth) + 2 * kPadding,
                  kPadding + previewHeight_ + kNameGap + 2 * lineHeight_ + kPadding);
}

// Repeats the vertical sums of fit(), so the two have to change together. In that 140 by 80 cell
// at the origin the name gets x 6, y 42, width 128 and height 32, which leaves the padding of 6
// below it.
QRect GalleryDelegate::nameRect(const QRect& cell) const {
    return QRect(cell.x() + kPadding, cell.y() + kPadding + previewHeight_ + kNameGap,
                 cell.width() - 2 * kPadding, 2 * lineHeight_);
}

QStringList GalleryDelegate::nameLines(const QString& name, const QFontMetrics& metrics,
                                       int width) {
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString first = words.constFirst();
    qsizetype next = 1;
    // Fills the first line with as many words as fit. At any width that holds the balanced break
    // of twoLineWidth, this line takes at least as many words as that break, so the rest fits on
    // the second line too.
    while (next < words.size() && metrics.horizontalAdvance(first + u' ' + words[next]) <= width)
        first += u' ' + words[next++];
    // Cuts only a single word wider than the column; text that fits comes back unchanged.
    QStringList lines{metrics.elidedText(first, Qt::ElideRight, width)};
    if (next < words.size())
        lines << metrics.elidedText(words.sliced(next).join(u' '), Qt::ElideRight, width);
    return lines;
}

QSize GalleryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cell_;
}

void GalleryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The whole cell shows the choice, not only the name as Qt's icon view
    // would: the name wraps within the cell rather than within the preview.
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // The list in an inactive window gets the palette's inactive colours, for both the highlight
    // and the text.
    const auto group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    if (selected)
        painter->fillRect(cell, option.palette.color(group, QPalette::Highlight));

    const QImage preview = index.data(Qt::DecorationRole).value<QImage>();
    painter->drawImage(QPoint(cell.x() + (cell.width() - preview.width()) / 2, cell.y() + kPadding),
                       preview);

    // The view paints its items with one painter, so the pen set here must not carry over to the
    // next item.
    painter->save();
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect names = nameRect(cell);
    const QStringList lines = nameLines(index.data().toString(), option.fontMetrics, names.width());
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter->drawText(QRect(names.x(), names.y() + static_cast<int>(i) * lineHeight_,
                                names.width(), lineHeight_),
                          Qt::AlignHCenter | Qt::AlignTop, lines[i]);
    painter->restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the base part of the item's option, with its rectangle, state and palette, into
        // the focus option the style expects.
        focus.QStyleOption::operator=(option);
        const QWidget* widget = option.widget;
        // The option may carry no widget; the application's style then draws the frame.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace lum::imageeditor
