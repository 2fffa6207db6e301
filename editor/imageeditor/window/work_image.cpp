/*
 * Two widgets show one shared PictureGrid, which they hold by reference and which must outlive
 * them: a magnified work view and a preview at two screen pixels per picture pixel. Neither keeps
 * a copy of the picture, so after a change the owner calls updateCell for one pixel or refresh for
 * a new size, and the next paint event reads the grid again. Mouse events go out through callbacks
 * that may be left unset.
 */
#include "editor/imageeditor/window/work_image.h"

#include "editor/bmp/qt/bitmap_qt.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

using lum::imageeditor::Cell;
using lum::imageeditor::kCellSize;
using lum::imageeditor::kPictureHeight;
using lum::imageeditor::MouseButton;
using lum::imageeditor::PictureGrid;

namespace {

MouseButton buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::None;
    }
}

} // namespace

TWorkImage::TWorkImage(const PictureGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    // The widget promises to paint every exposed pixel itself, so Qt does not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

void TWorkImage::refresh() {
    const auto work = grid_.workBitmap();
    // A picture over two million columns wide (from a file) is cut to the
    // widest widget Qt allows.
    setFixedSize(std::min(work.width(), QWIDGETSIZE_MAX), work.height());
    update();
}

void TWorkImage::updateCell(Cell cell) {
    // The offset of 1 and the size of kCellSize - 1 leave out the grid lines: with 8-pixel cells,
    // cell (3, 2) repaints 7 by 7 pixels from (25, 17).
    update(cell.x * kCellSize + 1, cell.y * kCellSize + 1, kCellSize - 1, kCellSize - 1);
}

void TWorkImage::paintEvent(QPaintEvent* event) {
    const auto work = grid_.workBitmap();
    const QRect area = event->rect().intersected(QRect(0, 0, work.width(), work.height()));
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    // The stride is passed in 32-bit pixels, hence bytesPerLine divided by 4.
    lum::imageeditor::renderWorkArea(grid_.picture(), area.left(), area.top(), area.width(),
                                     area.height(), reinterpret_cast<std::uint32_t*>(image.bits()),
                                     image.bytesPerLine() / 4);
    QPainter(this).drawImage(area.topLeft(), image);
}

void TWorkImage::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(buttonOf(event->button()), event->position().toPoint());
}

void TWorkImage::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove(event->position().toPoint());
}

void TWorkImage::mouseReleaseEvent(QMouseEvent*) {
    if (onMouseUp)
        onMouseUp();
}

TPreviewImage::TPreviewImage(const PictureGrid& grid, QWidget* parent)
    : QWidget(parent), grid_(grid) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

void TPreviewImage::refresh() {
    const auto size = grid_.previewSize();
    setFixedSize(size.width, size.height);
    update();
}

void TPreviewImage::updateCell(Cell cell) {
    update(cell.x * 2, cell.y * 2, 2, 2);
}

void TPreviewImage::paintEvent(QPaintEvent* event) {
    const auto& picture = grid_.picture();
    const QRect area = event->rect();
    const int first = std::max(0, area.left() / 2);
    // QRect::right() is inclusive: an exposed area from x = 5 to 8 repaints columns 2 to 4, and
    // the clamps keep the indices inside the picture.
    const int last = std::min(picture.width() - 1, area.right() / 2);
    QPainter painter(this);
    for (int x = first; x <= last; ++x) {
        for (int y = 0; y < kPictureHeight; ++y)
            painter.fillRect(x * 2, y * 2, 2, 2, lum::image::toQColor(picture.pixel(x, y)));
    }
}

void TPreviewImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDragStart)
        onDragStart();
}
