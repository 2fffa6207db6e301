#include "editor/compiler/window/check_picture.h"

#include <QPainter>
#include <QPolygon>

namespace lum::compiler {

QPixmap checkPicture() {
    QPixmap picture(15, 15);
    picture.fill(Qt::transparent);
    QPainter p(&picture);

    // A sheet with its top right corner folded over.
    const QPolygon page({QPoint(2, 0), QPoint(9, 0), QPoint(12, 3), QPoint(12, 14), QPoint(2, 14)});
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawPolyline(QPolygon({QPoint(9, 0), QPoint(9, 3), QPoint(12, 3)}));

    // The tick, two pixels thick, from the lower left up to the right edge.
    p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(6, 11), QPoint(13, 4)}));
    return picture;
}

} // namespace lum::compiler
