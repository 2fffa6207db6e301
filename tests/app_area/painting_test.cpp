/*
 * Grabs the viewport of a TRichViewEdit as an image and compares single pixels with exact colours.
 * The tests with an object insert it first, then find its rectangle through the text cursor.
 */
#include "editor/app/rich_view_edit.h"
#include "tests/app_area/area_test_support.h"

#include <QImage>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

// Where the first object of the first line stands in the viewport.
QRect firstObjectRect(TRichViewEdit& area, int width, int height) {
    // Position 1 lies just behind the first object, so the caret's left edge is the object's right
    // edge. QRect::bottom() is the last row inside, hence the + 1: bottom 70 and height 64 give
    // top 7.
    QTextCursor c = area.textCursor();
    c.setPosition(1);
    area.setTextCursor(c);
    const QRect caret = area.cursorRect();
    return {caret.left() - width, caret.bottom() - height + 1, width, height};
}

TEST(Painting, TheAreaIsDarkRed) {
    TRichViewEdit area;
    area.resize(300, 100);
    const QImage shot = area.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(150, 80)), QColor(56, 0, 0));
}

TEST(Painting, PicturesAreEnlargedWithoutSmoothing) {
    TRichViewEdit area;
    area.resize(300, 100);
    image::Bitmap checker(4, 8, image::kBlack);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x + y) % 2 == 0)
                checker.setPixel(x, y, image::kRed);
    area.insertPicture(checker, 32, 64); // each pixel 8 by 8
    area.show();
    const QRect r = firstObjectRect(area, 32, 64);
    const QImage shot = area.viewport()->grab().toImage();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Every pixel of an enlarged square is the bitmap's pixel, also
            // beside its edges.
            const QColor want = (x + y) % 2 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0);
            // These points lie one pixel inside the 8 by 8 square, where smoothing would mix in
            // the neighbour's colour.
            for (QPoint d : {QPoint(1, 1), QPoint(6, 6), QPoint(1, 6)})
                EXPECT_EQ(QColor(shot.pixel(r.topLeft() + QPoint(x * 8, y * 8) + d)), want)
                    << "pixel " << x << "," << y;
        }
    }
}

TEST(Painting, AMarkerIsDrawnOverTheArea) {
    TRichViewEdit area;
    area.resize(300, 100);
    area.insertMarker(effectprogram::MarkerKind::Effect, 0);
    area.show();
    const QRect r = firstObjectRect(area, 129, 10);
    const QImage shot = area.viewport()->grab().toImage();
    int notArea = 0;
    // Leaves out two columns at either side, so 124 of the 129 are sampled along one row.
    for (int x = r.left() + 2; x < r.right() - 2; ++x)
        if (QColor(shot.pixel(x, r.top() + 5)) != QColor(56, 0, 0))
            ++notArea;
    EXPECT_GT(notArea, 100); // a list box, not the dark red area
}

} // namespace
} // namespace lum::editor
