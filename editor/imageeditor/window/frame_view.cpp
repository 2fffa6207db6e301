#include "editor/imageeditor/window/frame_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace lum::imageeditor {
namespace {

// The image at `scale`, each point the average of the pixels it covers, as
// the 8 rows are made: a photograph thousands of pixels wide still shows
// its shapes.
QImage shownImage(const GreyImage& image, double scale) {
    const int width = std::max(1, static_cast<int>(std::lround(image.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(image.height() * scale)));
    const GreyImage small =
        resample(image, {0, 0, double(image.width()), double(image.height())}, width, height);
    QImage shown(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* line = shown.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = small.level(x, y);
    }
    return shown;
}

} // namespace

FrameView::FrameView(const GreyImage& image, QWidget* parent) : QWidget(parent) {
    if (!image.empty())
        scale_ = std::min({4.0, double(kMaxSize.width()) / image.width(),
                           double(kMaxSize.height()) / image.height()});
    shown_ = image.empty() ? QImage(1, 1, QImage::Format_Grayscale8) : shownImage(image, scale_);
    frame_ = {0, 0, double(image.width()), double(image.height())};
    setFixedSize(shown_.size());
    setCursor(Qt::CrossCursor);
}

void FrameView::setFrame(Area frame) {
    frame_ = frame;
    update();
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
    const QRectF frame = dragging_ ? QRectF(from_, to_).normalized()
                                   : QRectF(frame_.left * scale_, frame_.top * scale_,
                                            frame_.width * scale_, frame_.height * scale_);
    // What is left out is dimmed, so the part chosen stands out.
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(frame);
    painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 90));
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void FrameView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    from_ = to_ = event->position();
    update();
}

void FrameView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    to_ = event->position();
    update();
}

void FrameView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    to_ = event->position();
    update();
    // A click frames nothing: a part one pixel wide is never what was meant.
    if ((to_ - from_).manhattanLength() < kLeastDrag)
        return;
    emit frameDragged(from_.x(), from_.y(), to_.x(), to_.y());
}

} // namespace lum::imageeditor
