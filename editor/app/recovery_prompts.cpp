#include "editor/app/recovery_prompts.h"

#include "editor/recovery/recovery_texts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>

namespace lum::editor {

namespace {
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

bool QtRecoveryPrompts::askRestore(std::string_view question) {
    return QMessageBox::question(parent_, qs(recovery::kRestoreCaption), qs(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void QtRecoveryPrompts::showUnreadableCopy(std::string_view text) {
    QMessageBox::critical(parent_, qs(recovery::kRestoreCaption), qs(text));
}

void QtRecoveryPrompts::restoreInAnotherEditor(const std::string& id) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {QString::fromUtf8(kRestoreOption), QString::fromStdString(id)});
}

} // namespace lum::editor
