#include "editor/imageeditor/window/dialog_prompts.h"

#include "editor/imageeditor/image_editor_texts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace texts = lum::imageeditor::texts;
using lum::imageeditor::SaveAnswer;

namespace {

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::filesystem::path> runFileDialog(QWidget& owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(&owner);
    dialog.setAcceptMode(mode);
    // Neither dialog insists that the file exists: a name that is not there
    // is reported when it is opened.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters{q(texts::kBitmapFilter)};
    if (mode == QFileDialog::AcceptOpen)
        filters << q(texts::kPngFilter); // documents hold PNG pictures too
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(q(texts::kDefaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

} // namespace

DialogPrompts::DialogPrompts(QWidget& owner) : owner_(owner) {
    saveQuestion = [this] {
        QMessageBox box(QMessageBox::Question, q(texts::kSaveQuestionCaption),
                        q(texts::kSaveQuestion),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &owner_);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return SaveAnswer::Yes;
        case QMessageBox::No:
            return SaveAnswer::No;
        default:
            return SaveAnswer::Cancel;
        }
    };
    openDialog = [this] { return runFileDialog(owner_, QFileDialog::AcceptOpen); };
    saveDialog = [this] { return runFileDialog(owner_, QFileDialog::AcceptSave); };
    errorBox = [this](const std::string& caption, const std::string& text) {
        QMessageBox::critical(&owner_, QString::fromStdString(caption),
                              QString::fromStdString(text));
    };
}
