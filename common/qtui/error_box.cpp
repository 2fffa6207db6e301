#include "common/qtui/error_box.h"

#include <QMessageBox>

namespace lum::qtui {

void showErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace lum::qtui
