/*
 * Paints the toolbar icons in code, so no image files are loaded. toolIcon prepares a transparent
 * pixmap and a painter, and draw picks the shapes for the requested icon. The helpers share motifs
 * between icons and leave their pen and brush set, which does no harm because each icon gets a
 * fresh painter.
 */
#include "editor/window/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lum::editor {

namespace {

// The coordinates below are written for this 24 pixel square and do not scale with it.
constexpr int kSize = 24;

void page(QPainter& p) {
    QPainterPath path;
    path.moveTo(5, 2);
    path.lineTo(15, 2);
    path.lineTo(20, 7);
    path.lineTo(20, 22);
    path.lineTo(5, 22);
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    // These two lines meet at (15, 7) and close the cut corner into a folded one.
    p.drawLine(15, 2, 15, 7);
    p.drawLine(15, 7, 20, 7);
}

void floppy(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(3, 3, 18, 18);
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 7);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(7, 14, 10, 7);
}

// An invalid background colour means no fill, so the button shows through around the letter. The
// frame runs from 2 to 2 + 19 = 21, the last column of the 20 pixel fill.
void letter(QPainter& p, QColor text, QColor background) {
    if (background.isValid())
        p.fillRect(2, 2, 20, 20, background);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(2, 2, 19, 19);
    QFont f = p.font();
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(text);
    p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
}

void draw(QPainter& p, ToolIcon icon) {
    switch (icon) {
    case ToolIcon::New:
        page(p);
        break;
    case ToolIcon::Open:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(2, 7, 18, 13);
        p.drawRect(2, 5, 7, 2);
        // Drawn last, the lighter front covers part of the back.
        p.setBrush(QColor(250, 220, 110));
        p.drawPolygon(QPolygon({{5, 11}, {22, 11}, {19, 20}, {2, 20}}));
        break;
    case ToolIcon::Save:
        floppy(p);
        break;
    case ToolIcon::SaveAs:
        floppy(p);
        // The stroke has to follow floppy(), or the disk would cover it.
        p.setPen(QPen(QColor(160, 60, 0), 3));
        p.drawLine(13, 20, 22, 11);
        break;
    case ToolIcon::Check:
        page(p);
        p.setPen(QPen(Qt::red, 2.5));
        p.drawPolyline(QPolygon({{8, 13}, {11, 17}, {18, 8}}));
        break;
    case ToolIcon::Preview:
        p.fillRect(1, 7, 22, 10, QColor(56, 0, 0));
        p.setPen(Qt::NoPen);
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 3; ++y) {
                // Odd sums are bright, giving a checkerboard: (0, 0) is dark, (1, 0) and (0, 1)
                // are lit. Centres 3 apart with a radius of 1.2 leave a gap of 0.6 between dots,
                // and the last column lies at 3.5 + 6 * 3 = 21.5, inside the panel's right edge at
                // 23.
                p.setBrush((x + y) % 2 ? QColor(255, 40, 40) : QColor(110, 0, 0));
                p.drawEllipse(QPointF(3.5 + x * 3, 9.5 + y * 3), 1.2, 1.2);
            }
        break;
    case ToolIcon::Link:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(3, 6, 12, 8);
        for (int i = 0; i < 3; ++i)
            p.drawLine(15, 8 + 2 * i, 19, 8 + 2 * i);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(9, 14, 9, 20);
        p.drawLine(9, 20, 21, 20);
        break;
    case ToolIcon::Close:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(6, 2, 12, 20);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPointF(15, 12), 1.2, 1.2);
        break;
    case ToolIcon::Red:
        letter(p, Qt::red, QColor());
        break;
    case ToolIcon::BlackOnRed:
        letter(p, Qt::black, Qt::red);
        break;
    }
}

} // namespace

QIcon toolIcon(ToolIcon icon) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, icon);
    // Painting is finished before the icon takes the pixmap.
    p.end();
    return QIcon(pixmap);
}

} // namespace lum::editor
