#pragma once

#include "editor/imageeditor/grey_image.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace lum::imageeditor {

// An image shown whole, scaled down to fit the view (never enlarged beyond
// four times), with the part of it chosen framed. A frame dragged with the
// left button is reported in the view's points; the dialog turns it into the
// image's pixels (frameArea).
class FrameView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kMaxSize{520, 200};
    // A drag shorter than this, in view points, is a click.
    static constexpr double kLeastDrag = 3;

    explicit FrameView(const GreyImage& image, QWidget* parent = nullptr);

    // How many view points one pixel of the image takes.
    double scale() const { return scale_; }
    // The frame drawn, in the image's pixels.
    void setFrame(Area frame);
    QSize sizeHint() const override { return shown_.size(); }

signals:
    void frameDragged(double x0, double y0, double x1, double y1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage shown_;
    double scale_ = 1;
    Area frame_;
    bool dragging_ = false;
    QPointF from_;
    QPointF to_;
};

} // namespace lum::imageeditor
