#include "editor/imageeditor/window/text_raster.h"

#include "editor/imageeditor/picture_grid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lum::imageeditor {
namespace {

QFont atPixelSize(QFont font, int pixels) {
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A capital's height in the font, or, for a font without Latin capitals
// (symbols only), the share of the ascent a capital usually takes.
double capHeightOf(const QFontMetricsF& metrics) {
    const double cap = metrics.capHeight();
    return cap > 0 ? cap : metrics.ascent() * 0.7;
}

// The text on a transparent ground, read back by its opacity, so that glyphs
// of colour fonts (emoji) count by their shapes whatever their colours.
QImage drawn(const QString& text, QFont font, bool smooth, int width, int height, double baseline) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, baseline), text);
    return image;
}

} // namespace

QFont fittedFont(const QFont& font, int capRows) {
    capRows = std::clamp(capRows, kMinCapRows, kPictureHeight);
    // The largest size whose capitals still round to capRows pixels: the
    // widest, most legible letters of that height.
    int best = capRows;
    for (int pixels = capRows; pixels <= 4 * capRows; ++pixels) {
        const double cap = capHeightOf(QFontMetricsF(atPixelSize(font, pixels)));
        if (std::lround(cap) <= capRows)
            best = pixels;
        else
            break;
    }
    return atPixelSize(font, best);
}

TextRaster drawText(const QString& text, const QFont& font, int capRows, bool smooth) {
    capRows = std::clamp(capRows, kMinCapRows, kPictureHeight);
    const QString shown = text.left(kMaxTextCharacters);
    const QFont f = fittedFont(font, capRows);
    const QFontMetricsF metrics(f);
    TextRaster raster;
    // The capitals are capRows pixels high by the choice of size, so the
    // raster's pixels are the sign's LEDs and no resampling blurs them.
    raster.capHeight = capRows;
    raster.descent = metrics.descent();
    raster.baseline = std::ceil(metrics.ascent());
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(shown)));
    const int height = static_cast<int>(raster.baseline + std::ceil(metrics.descent())) + 1;
    if (shown.isEmpty() || width <= 0)
        return raster;
    const QImage image = drawn(shown, f, smooth, width, height, raster.baseline);
    raster.coverage = GreyImage(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            raster.coverage.setLevel(x, y, static_cast<std::uint8_t>(255 - qAlpha(line[x])));
    }
    return raster;
}

double textColumns(const QString& text, const QFont& font, int characters, int capRows,
                   bool smooth) {
    QFont f = fittedFont(font, capRows);
    if (!smooth)
        f.setStyleStrategy(QFont::NoAntialias);
    return QFontMetricsF(f).horizontalAdvance(text.left(characters));
}

} // namespace lum::imageeditor
