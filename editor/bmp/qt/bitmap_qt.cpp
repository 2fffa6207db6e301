/*
 * Converts colours and pictures between the editor's form and Qt's. Colour keeps red in the lowest
 * byte while QRgb keeps blue there, so pixels are rebuilt channel by channel rather than copied.
 */
#include "editor/bmp/qt/bitmap_qt.h"

#include <cstdint>

namespace lum::image {

QColor toQColor(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

Colour colourOf(const QColor& colour) {
    return rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

QImage toQImage(const Bitmap& picture, QRect part, int scale) {
    // Bitmap::pixel does no range check, so the clipping keeps the reads below inside the picture.
    // A part wholly outside gives an empty image.
    part &= QRect(0, 0, picture.width(), picture.height());
    QImage image(part.width() * scale, part.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // At scale 3, image columns 0 to 2 show the part's first pixel and 3 to 5 its second.
            const Colour c = picture.pixel(part.left() + x / scale, part.top() + y / scale);
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
    return image;
}

QImage toQImage(const Bitmap& picture, int scale) {
    return toQImage(picture, QRect(0, 0, picture.width(), picture.height()), scale);
}

Bitmap bitmapOf(const QImage& image) {
    // Fixes the layout at one QRgb per pixel, which the cast below needs.
    const QImage rgb32 = image.convertToFormat(QImage::Format_RGB32);
    // Throws ImageError for an image of more than kMaxPixels pixels.
    Bitmap picture(rgb32.width(), rgb32.height());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x)
            picture.setPixel(x, y,
                             rgb(static_cast<std::uint8_t>(qRed(line[x])),
                                 static_cast<std::uint8_t>(qGreen(line[x])),
                                 static_cast<std::uint8_t>(qBlue(line[x]))));
    }
    return picture;
}

} // namespace lum::image
