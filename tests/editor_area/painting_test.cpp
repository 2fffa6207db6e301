/*
 * Grabs the viewport of an editing area as an image and checks single pixels against the colours
 * expected there. Where an object or a line stands is worked out from the caret rectangle or from
 * the text layout, so the tests do not fix the margins or the font height. The area is given a
 * size first, since the grab has that size and lines wrap to its width.
 */
#include "editor/area/rich_view_edit.h"
#include "tests/editor_area/area_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

// Where the first object of the first line stands in the viewport.
QRect firstObjectRect(TRichViewEdit& area, int width, int height) {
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
            // Offsets near the corners of an 8 by 8 square, where smoothing would mix in the
            // neighbour's colour. For x = 1 the square covers columns 8 to 15, and columns 9 and
            // 14 are looked at.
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
    // Leaves out two pixels or so at each end. With a width of 129 the loop looks at 124 pixels,
    // of which more than 100 must differ from the area's colour.
    for (int x = r.left() + 2; x < r.right() - 2; ++x)
        if (QColor(shot.pixel(x, r.top() + 5)) != QColor(56, 0, 0))
            ++notArea;
    EXPECT_GT(notArea, 100); // a list box, not the dark red area
}

// The played paragraph is marked beside its lines, all of them when it
// wraps: black on red stays black on red, and no other pixel changes.
TEST(Painting, TheMarkedParagraphKeepsItsColoursOnEveryLine) {
    TRichViewEdit area;
    area.resize(220, 200);
    document::Document d;
    // Becomes style 1, next to the style 0 that a document starts with; the second paragraph uses
    // it.
    d.textStyles.push_back(document::Document::normalTextStyle());
    d.textStyles[1].color = image::kBlack;
    d.textStyles[1].background = image::kRed;
    d.append(document::TextItem{"first", 0});
    d.newParagraph();
    d.append(document::TextItem{
        "black on red, long enough to wrap over several lines of the area, three at least", 1});
    area.loadDocument(d);
    area.show();
    const QTextBlock played = area.document()->findBlockByNumber(1);
    // Without a wrapped paragraph the check of every line would prove nothing, so the test stops
    // here.
    ASSERT_GE(played.layout()->lineCount(), 3);
    const QImage unmarked = area.viewport()->grab().toImage();
    area.markParagraph(played);
    const QImage marked = area.viewport()->grab().toImage();

    const int margin = static_cast<int>(area.document()->documentMargin());
    int changed = 0;
    // Starts at the document margin, since the strip to its left is where the mark is drawn and
    // may change.
    for (int y = 0; y < marked.height(); ++y)
        for (int x = margin; x < marked.width(); ++x)
            changed += marked.pixel(x, y) != unmarked.pixel(x, y);
    EXPECT_EQ(changed, 0) << "the mark reaches into the text";

    const QColor area_(56, 0, 0);
    auto besideLine = [&](const QTextBlock& block, int line) {
        const QTextLine l = block.layout()->lineAt(line);
        const QRectF r = area.document()->documentLayout()->blockBoundingRect(block);
        // Layout positions are in document coordinates, so the scroll offset is taken off to get a
        // row of the viewport. Half the line's height leads to its middle, and column 1 lies in
        // the margin.
        const int y =
            static_cast<int>(r.top() + l.y() + l.height() / 2) - area.verticalScrollBar()->value();
        return QColor(marked.pixel(1, y));
    };
    for (int line = 0; line < played.layout()->lineCount(); ++line)
        EXPECT_NE(besideLine(played, line), area_) << "line " << line << " is not marked";
    EXPECT_EQ(besideLine(area.document()->firstBlock(), 0), area_) << "another paragraph marked";

    area.clearParagraphMark();
    EXPECT_EQ(area.viewport()->grab().toImage(), unmarked);
}

} // namespace
} // namespace lum::editor
