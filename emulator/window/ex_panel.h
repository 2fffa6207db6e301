#pragma once

#include "emulator/panel/led_raster.h"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <span>

// The on-screen LED matrix: shows the rasteriser's image and nothing else.
// Its background is never erased; every pixel comes from the image.
class TExPanel : public QWidget {
    Q_OBJECT

public:
    explicit TExPanel(QWidget* parent = nullptr);

    lum::panel::LedRaster& raster() { return raster_; }
    const lum::panel::LedRaster& raster() const { return raster_; }

    QColor LedOnColor() const;
    QColor LedOffColor() const;
    QColor LedBackColor() const;
    void setLedOnColor(const QColor& c);
    void setLedOffColor(const QColor& c);
    void setLedBackColor(const QColor& c);

    // Rebuilds the LED pictures after a change of pixel size or colour.
    void CreateLeds();
    // Draws the column buffer into the image and schedules a paint. Does
    // nothing while the panel has no parent.
    void Draw();
    // One frame of the player: takes the columns, draws them and paints at
    // once, before returning.
    void showFrame(std::span<const std::uint8_t> columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    lum::panel::LedRaster raster_;
};
