#include "common/qtui/error_box.h"

#include <QMessageBox>

namespace lum::qtui {

void showErrorBox(QWidget* owner, const ErrorMessage& message) {
    QMessageBox box(message.level == ErrorLevel::Warning ? QMessageBox::Warning
                                                         : QMessageBox::Critical,
                    message.caption, message.text, QMessageBox::Ok, owner);
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    box.exec();
}

} // namespace lum::qtui
