/*
 * Puts the LED raster on screen: new columns or a new size redraw the raster's image, and
 * paintEvent() copies the damaged part of it to the widget. Colours pass through to the raster and
 * show after CreateLeds() and a redraw; a new background between the LEDs also needs a resize.
 */
#include "emulator/window/ex_panel.h"

#include "emulator/panel/qt/panel_qt.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

TExPanel::TExPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    CreateLeds();
}

QColor TExPanel::LedOnColor() const {
    return lum::panel::toQColor(raster_.ledOnColor());
}
QColor TExPanel::LedOffColor() const {
    return lum::panel::toQColor(raster_.ledOffColor());
}
QColor TExPanel::LedBackColor() const {
    return lum::panel::toQColor(raster_.ledBackColor());
}
void TExPanel::setLedOnColor(const QColor& c) {
    raster_.setLedOnColor(lum::panel::colorOf(c));
}
void TExPanel::setLedOffColor(const QColor& c) {
    raster_.setLedOffColor(lum::panel::colorOf(c));
}
void TExPanel::setLedBackColor(const QColor& c) {
    raster_.setLedBackColor(lum::panel::colorOf(c));
}

void TExPanel::CreateLeds() {
    raster_.createLeds();
}

void TExPanel::Draw() {
    if (parentWidget() == nullptr)
        return;
    raster_.draw();
    update();
}

void TExPanel::showFrame(std::span<const std::uint8_t> columns) {
    // A short frame leaves the later columns as they were; a long one is cut at 664.
    const std::size_t n = std::min(columns.size(), raster_.columns().size());
    std::copy_n(columns.begin(), n, raster_.columns().begin());
    Draw();
    // Qt may merge several update() calls into one paint; repaint() gives this frame its own.
    repaint();
}

void TExPanel::paintEvent(QPaintEvent* event) {
    const QRect clip = event->rect();
    const lum::panel::Image& img = raster_.image();
    if (clip.isEmpty() || img.pixels.empty())
        return;
    const QImage view = lum::panel::imageView(img);
    QPainter painter(this);
    // The same rectangle on both sides, so image and widget pixels match one to one.
    painter.drawImage(clip, view, clip);
}

// Every resize gives the image the panel's size, filled with the background
// colour, and draws the LEDs again (also how a new background shows).
void TExPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    raster_.resize(width(), height());
    if (parentWidget() != nullptr)
        Draw();
}
