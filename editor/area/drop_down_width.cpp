#include "editor/area/drop_down_width.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>

namespace lum::editor {

int dropDownWidth(const QWidget& widget, const QStringList& entries, int designed) {
    const QFontMetrics metrics = widget.fontMetrics();
    int widest = 0;
    for (const QString& entry : entries)
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    QStyleOptionComboBox opt;
    opt.initFrom(&widget);
    opt.editable = false;
    // The label is drawn one pixel in from each side of the edit field.
    const QSize label(widest + 2, metrics.height());
    const QSize whole = widget.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, label, &widget);
    return std::max(designed, whole.width());
}

} // namespace lum::editor
