#include "emulator/panel/qt/panel_qt.h"

#include <cstdint>

namespace lum::panel {

QColor toQColor(Color color) {
    return QColor(color.r, color.g, color.b);
}

Color colorOf(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

QImage imageView(const Image& image) {
    // The pixels are 0xFFRRGGBB, what Format_RGB32 holds, a row after another.
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32);
}

} // namespace lum::panel
