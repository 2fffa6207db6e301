/*
 * Asks about recovery copies in message boxes over parent_, both under the same caption, and hands
 * a further copy to a new process of this same program.
 */
#include "editor/app/recovery_prompts.h"

#include "common/qtui/qstring.h"
#include "editor/recovery/recovery_texts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>

namespace lum::editor {

// Only Yes gives true; Esc counts as No here.
bool QtRecoveryPrompts::askRestore(std::string_view question) {
    return QMessageBox::question(parent_, qtui::toQString(recovery::kRestoreCaption),
                                 qtui::toQString(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void QtRecoveryPrompts::showUnreadableCopy(std::string_view text) {
    QMessageBox::critical(parent_, qtui::toQString(recovery::kRestoreCaption),
                          qtui::toQString(text));
}

// The new process is detached and outlives this editor. Option and ID go as separate arguments, so
// the ID needs no quoting.
void QtRecoveryPrompts::restoreInAnotherEditor(const std::string& id) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {QString::fromUtf8(kRestoreOption), QString::fromStdString(id)});
}

} // namespace lum::editor
