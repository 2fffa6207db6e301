#include "common/qtui/error_box.h"

#include <QMessageBox>

namespace lum::qtui {

void showErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

void showErrorBoxWithDetails(QWidget* owner, const QString& caption, const QString& text,
                             const QString& details) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace lum::qtui
