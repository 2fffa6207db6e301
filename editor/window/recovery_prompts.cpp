/*
 * Puts the recovery questions to the user through real windows and processes. The choice runs in a
 * modal dialog, failures go to the replaceable errorPrompt, and a further copy is handed to a new
 * editor process.
 */
#include "editor/window/recovery_prompts.h"

#include "common/qtui/qstring.h"
#include "editor/recovery/recovery_texts.h"
#include "editor/window/recovery_dialog.h"

#include <QCoreApplication>
#include <QProcess>

namespace lum::editor {

recovery::OrphanDecision
QtRecoveryPrompts::chooseOrphans(std::vector<recovery::OrphanCopy> copies) {
    recovery::OrphanChoice choice(std::move(copies));
    // The dialog keeps a reference to choice, so choice must outlive it. The result of exec() is
    // not needed, since the decision is set on either way out.
    TRecoveryDialog dialog(choice, parent_);
    dialog.exec();
    return dialog.decision();
}

void QtRecoveryPrompts::showUnreadableCopy(std::string_view text, std::string_view details) {
    errorPrompt(parent_, {qtui::translated("RecoveryTexts", recovery::kRestoreCaption),
                          qtui::toQString(text), qtui::toQString(details)});
}

void QtRecoveryPrompts::restoreInAnotherEditor(const std::string& id) {
    // Started detached, the new editor outlives this one. Its main expects the option first and
    // the ID second.
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {QString::fromUtf8(kRestoreOption), QString::fromStdString(id)});
}

void QtRecoveryPrompts::showCopyFailure(std::string_view text) {
    // The editor goes on working without copies: a warning.
    errorPrompt(parent_, {qtui::translated("RecoveryTexts", recovery::kRestoreCaption),
                          qtui::toQString(text),
                          {},
                          qtui::ErrorLevel::Warning});
}

} // namespace lum::editor
