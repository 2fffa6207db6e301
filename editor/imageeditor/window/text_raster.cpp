#include "editor/imageeditor/window/text_raster.h"

#include "editor/imageeditor/picture_grid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lum::imageeditor {
namespace {

QFont drawingFont(QFont font) {
    font.setPixelSize(kTextDrawPixels);
    // Hinting would bend the outlines towards this size's pixel grid, which
    // is not the sign's.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A capital's height in the font, or, for a font without Latin capitals
// (symbols only), the ascent's share a capital usually takes.
double capHeightOf(const QFontMetricsF& metrics) {
    const double cap = metrics.capHeight();
    return cap > 0 ? cap : metrics.ascent() * 0.7;
}

} // namespace

TextRaster drawText(const QString& text, const QFont& font) {
    const QString shown = text.left(kMaxTextCharacters);
    const QFont f = drawingFont(font);
    const QFontMetricsF metrics(f);
    TextRaster raster;
    raster.capHeight = capHeightOf(metrics);
    raster.descent = metrics.descent();
    raster.baseline = std::ceil(metrics.ascent());
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(shown)));
    const int height = static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())) + 1;
    if (shown.isEmpty() || width <= 0)
        return raster;
    // Drawn on a transparent ground and read back by its opacity, so that a
    // colour glyph (an emoji) counts by its shape whatever its colours.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, raster.baseline), shown);
    }
    raster.coverage = GreyImage(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            raster.coverage.setLevel(x, y, static_cast<std::uint8_t>(255 - qAlpha(line[x])));
    }
    return raster;
}

double textColumns(const QString& text, const QFont& font, int characters, int capRows) {
    const QFontMetricsF metrics(drawingFont(font));
    const double rowHeight =
        capHeightOf(metrics) / std::clamp(capRows, kMinCapRows, kPictureHeight);
    return metrics.horizontalAdvance(text.left(characters)) / rowHeight;
}

} // namespace lum::imageeditor
