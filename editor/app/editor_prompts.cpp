/*
 * Puts the editor's questions and messages to the user in Qt dialogs over parent_ and waits for
 * each to be closed. Answers come back as plain values: a SaveAnswer, or a path that is absent
 * when the user backs out. The two file choosers set up their dialogs alike and differ in whether
 * the file must already exist.
 */
#include "editor/app/editor_prompts.h"

#include "common/qtui/russian_file_dialog.h"
#include "editor/commands/captions.h"
#include "editor/richtext/insertion_limits.h"

#include <QFileDialog>
#include <QMessageBox>

namespace lum::editor {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString filter() {
    return qs(kSourceFilter);
}

// An empty name becomes "no choice", so callers never get an empty path.
std::optional<std::filesystem::path> chosen(const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

} // namespace

// Enter answers Yes, the default button. Esc or closing the box counts as Cancel, and so falls
// through to the last return.
SaveAnswer QtPrompts::askSaveChanges(const SaveQuestion& question) {
    const auto answer = QMessageBox::question(
        parent_, qs(question.caption), qs(question.text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return SaveAnswer::Yes;
    if (answer == QMessageBox::No)
        return SaveAnswer::No;
    return SaveAnswer::Cancel;
}

std::optional<std::filesystem::path> QtPrompts::chooseFileToOpen() {
    QFileDialog dialog(parent_);
    qtui::showRussianDates(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter());
    dialog.setDefaultSuffix(qs(kSourceExtension));
    // The list is tested as well as the result, because first() must not be called on an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

std::optional<std::filesystem::path> QtPrompts::chooseFileToSave() {
    QFileDialog dialog(parent_);
    qtui::showRussianDates(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet, where opening insists on
    // ExistingFile.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter());
    // The dialog adds ".abc" to a name typed without it and asks before an
    // existing file is overwritten.
    dialog.setDefaultSuffix(qs(kSourceExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

void QtPrompts::showError(std::string_view caption, std::string_view text) {
    QMessageBox::critical(parent_, qs(caption), qs(text));
}

void QtPrompts::showNotFound() {
    QMessageBox::warning(parent_, QStringLiteral("Закончен просмотр документа"),
                         QStringLiteral("Искомый текст не найден"));
}

void QtPrompts::showInsertionRefused(std::string_view text) {
    QMessageBox::warning(parent_, qs(richtext::kRefusedInsertionCaption), qs(text));
}

} // namespace lum::editor
