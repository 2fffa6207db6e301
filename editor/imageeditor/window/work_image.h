#pragma once

#include "editor/imageeditor/picture_grid.h"

#include <QWidget>
#include <functional>

// The magnified grid at its own size, (8·W + 1) by 65. A picture may be
// thousands of columns wide, so it paints only the part that shows.
class TWorkImage : public QWidget {
    Q_OBJECT

public:
    explicit TWorkImage(const lum::imageeditor::PictureGrid& grid, QWidget* parent = nullptr);

    // Takes the grid's size after the picture changed, and repaints.
    void refresh();
    // Repaints the cell of picture pixel `cell`.
    void updateCell(lum::imageeditor::Cell cell);

    // The mouse on the work bitmap, in its own coordinates.
    std::function<void(lum::imageeditor::MouseButton, QPoint)> onMouseDown;
    std::function<void(QPoint)> onMouseMove;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const lum::imageeditor::PictureGrid& grid_;
};

// The picture stretched to twice its size; the left button drags it away.
class TPreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit TPreviewImage(const lum::imageeditor::PictureGrid& grid, QWidget* parent = nullptr);

    void refresh();
    void updateCell(lum::imageeditor::Cell cell);

    std::function<void()> onDragStart;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const lum::imageeditor::PictureGrid& grid_;
};
