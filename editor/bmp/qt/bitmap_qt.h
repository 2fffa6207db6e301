#pragma once

#include "editor/bmp/bitmap.h"
#include "editor/bmp/colour.h"

#include <QColor>
#include <QImage>
#include <QRect>

// Pictures and colours as the windows hand them to Qt and take them back.
namespace lum::image {

QColor toQColor(Colour colour);
// The colour without its transparency.
Colour colourOf(const QColor& colour);

// `part` of `picture` (clipped to it) as an RGB32 image, each pixel `scale`
// by `scale` image pixels.
QImage toQImage(const Bitmap& picture, QRect part, int scale = 1);
// The whole picture.
QImage toQImage(const Bitmap& picture, int scale = 1);

// Any image as a picture: transparency is dropped as Qt drops it when
// converting to RGB32.
Bitmap bitmapOf(const QImage& image);

} // namespace lum::image
