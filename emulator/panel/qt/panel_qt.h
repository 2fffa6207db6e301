#pragma once

#include "emulator/panel/led_raster.h"

#include <QColor>
#include <QImage>

// The LED rasteriser's colours and image as the windows hand them to Qt.
namespace lum::panel {

QColor toQColor(Color color);
// The colour without its transparency.
Color colorOf(const QColor& color);

// The rasteriser's image as a QImage over the same pixels, without a copy:
// valid while `image` stays unchanged.
QImage imageView(const Image& image);

} // namespace lum::panel
