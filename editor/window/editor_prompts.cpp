/*
 * Shows the main window's questions and notices as modal Qt dialogs and turns each result into
 * plain C++ types. Text crosses between UTF-8 strings and QString here, and a cancelled dialog
 * becomes nullopt or SaveAnswer::Cancel, so callers need no Qt types for the answers. Errors and
 * refused insertions go through the replaceable errorPrompt, while the other prompts open their
 * dialogs directly.
 */
#include "editor/window/editor_prompts.h"

#include "common/qtui/qstring.h"
#include "common/qtui/russian_file_dialog.h"
#include "editor/commands/captions.h"
#include "editor/richtext/insertion_limits.h"
#include "editor/window/field_values_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace lum::editor {

namespace {

QString filter() {
    return qtui::translated("Captions", kSourceFilter);
}

// An empty name counts as no choice, so callers never get an empty path. The path is built from
// the name's UTF-8 bytes.
std::optional<std::filesystem::path> chosen(const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

} // namespace

SaveAnswer QtPrompts::askSaveChanges(const SaveQuestion& question) {
    const auto answer = QMessageBox::question(
        parent_, qtui::toQString(question.caption), qtui::toQString(question.text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return SaveAnswer::Yes;
    if (answer == QMessageBox::No)
        return SaveAnswer::No;
    // Escape or closing the box also ends here, so a dismissed question never counts as leave to
    // drop the changes.
    return SaveAnswer::Cancel;
}

std::optional<std::filesystem::path> QtPrompts::chooseFileToOpen() {
    QFileDialog dialog(parent_);
    qtui::showRussianDates(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter());
    dialog.setDefaultSuffix(qtui::toQString(kSourceExtension));
    // Both checks are needed before first() is called below, which requires a list that is not
    // empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

std::optional<std::filesystem::path> QtPrompts::chooseFileToSave() {
    QFileDialog dialog(parent_);
    qtui::showRussianDates(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter());
    // The dialog adds ".abc" to a name typed without it and asks before an
    // existing file is overwritten.
    dialog.setDefaultSuffix(qtui::toQString(kSourceExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

void QtPrompts::showError(std::string_view caption, std::string_view text,
                          std::string_view details) {
    // The level is left out and keeps its default; only showInsertionRefused names one.
    errorPrompt(parent_,
                {qtui::toQString(caption), qtui::toQString(text), qtui::toQString(details)});
}

void QtPrompts::showNotFound() {
    QMessageBox::warning(
        parent_, QCoreApplication::translate("EditorPrompts", "Закончен просмотр документа"),
        QCoreApplication::translate("EditorPrompts", "Искомый текст не найден"));
}

void QtPrompts::showInsertionRefused(std::string_view text) {
    // The document stays as it was: a warning.
    errorPrompt(parent_, {qtui::translated("InsertionLimits", richtext::kRefusedInsertionCaption),
                          qtui::toQString(text),
                          {},
                          qtui::ErrorLevel::Warning});
}

std::optional<std::string> QtPrompts::askFieldName(const std::vector<std::string>& known) {
    QStringList names;
    for (const std::string& name : known)
        names.append(qtui::toQString(name));
    bool ok = false;
    // The list is editable: the first known name is preselected, and a new one may be typed. Only
    // `ok` tells a cancel from an empty entry.
    const QString name = QInputDialog::getItem(
        parent_, QCoreApplication::translate("EditorPrompts", "Поле данных"),
        QCoreApplication::translate("EditorPrompts",
                                    "Имя поля (строчные латинские буквы, цифры и _):"),
        names, 0, true, &ok);
    if (!ok)
        return std::nullopt;
    // The rule in the label is not checked here. " price " comes back as "price", and blanks alone
    // as an empty string rather than nullopt, so the caller judges the name.
    return name.trimmed().toStdString();
}

std::optional<document::FieldValues>
QtPrompts::editFieldValues(const document::FieldValues& values) {
    // The dialog works on its own table and closes as accepted only once that table has been taken
    // without a problem; `values` itself stays unchanged.
    TFieldValuesDialog dialog(values, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace lum::editor
