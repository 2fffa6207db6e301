/*
 * Gives the tests a compact view of an area's content, a small picture to insert and simulated
 * typing. The view is built from the document that the area exports, so it reflects items and not
 * what is painted.
 */
#include "tests/editor_area/area_test_support.h"

#include <QTest>

namespace lum::editor::test {

QString shownText(const TRichViewEdit& area) {
    QString out;
    bool first = true;
    for (const document::Paragraph& p : area.toDocument().paragraphs) {
        if (!first)
            out += u'|';
        first = false;
        for (const document::Item& item : p.items) {
            if (const auto* t = std::get_if<document::TextItem>(&item)) {
                out += QString::fromStdString(t->text);
            } else if (const auto* m = std::get_if<document::MarkerItem>(&item)) {
                out +=
                    u'[' +
                    QString::fromStdString(m->entries.at(static_cast<std::size_t>(m->selected))) +
                    u']';
            } else if (const auto* pic = std::get_if<document::PictureItem>(&item)) {
                // A picture without a display size of its own shows as -1x-1.
                out += QStringLiteral("[picture %1x%2]")
                           .arg(pic->displayWidth.value_or(-1))
                           .arg(pic->displayHeight.value_or(-1));
            } else {
                out += QStringLiteral("[other]");
            }
        }
    }
    return out;
}

image::Bitmap testBitmap(int width, int height) {
    image::Bitmap b(width, height, image::kBlack);
    // The row wraps at the height: in a 30 by 8 bitmap, column 8 is lit in row 0 again. The height
    // must not be zero.
    for (int x = 0; x < width; ++x)
        b.setPixel(x, x % height, image::kRed);
    return b;
}

void type(TRichViewEdit& area, const QString& text) {
    QTest::keyClicks(&area, text);
}

} // namespace lum::editor::test
