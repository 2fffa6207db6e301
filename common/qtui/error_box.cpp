/*
 * Shows a failure as a modal Qt message box and builds the message for an unforeseen one.
 */
#include "common/qtui/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace lum::qtui {

void showErrorBox(QWidget* owner, const ErrorMessage& message) {
    QMessageBox box(message.level == ErrorLevel::Warning ? QMessageBox::Warning
                                                         : QMessageBox::Critical,
                    message.caption, message.text, QMessageBox::Ok, owner);
    // Qt adds the details button once there is a detailed text.
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    box.exec();
}

ErrorMessage unexpectedErrorMessage(const QString& program, const char* what) {
    // The level is not given, so it stays Error and the box gets the critical icon.
    return {program,
            QCoreApplication::translate("ErrorBox", "Непредвиденная ошибка: программа не может "
                                                    "продолжить работу и будет закрыта."),
            QString::fromUtf8(what)};
}

} // namespace lum::qtui
