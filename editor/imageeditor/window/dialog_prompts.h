#pragma once

#include "common/qtui/error_box.h"
#include "editor/imageeditor/image_editor.h"

#include <QFileDialog>
#include <QPixmap>
#include <functional>

class QWidget;

// The picture in `path` as the file dialogs' preview pane shows it: a
// picture of the sign's 8 rows or one that fits the pane enlarged as far as
// whole multiples allow, so that pixels stay sharp (a long strip from its
// start); a larger one whole, scaled down. Empty for a file that is no
// picture of ours.
QPixmap picturePreview(const QString& path);

// Sets up a picture file dialog: Qt's own dialog with Russian dates, the
// picture filters and a preview pane beside the file list, the dialog widened
// by the pane so the list keeps the room it has in a plain file dialog.
void preparePictureDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode);

// The image editor's questions and file dialogs. Each is a replaceable
// function, so that tests answer them without a dialog; by default they show
// the real dialogs over `owner`.
class DialogPrompts : public lum::imageeditor::ImageEditorPrompts {
public:
    explicit DialogPrompts(QWidget& owner);

    std::function<lum::editor::SaveAnswer(const lum::editor::SaveQuestion&)> saveQuestion;
    std::function<std::optional<std::filesystem::path>()> openDialog;
    std::function<std::optional<std::filesystem::path>()> saveDialog;
    // "Рисунок из файла...": the open dialog, for a picture to use.
    std::function<std::optional<std::filesystem::path>()> imageFileDialog;
    // Where the image editor's failures go: the error box.
    lum::qtui::ErrorPrompt errorPrompt = lum::qtui::showErrorBox;
    // Reads an image with Qt and brings it down to 8 rows in TImportDialog.
    std::function<lum::imageeditor::ImportOutcome(const std::filesystem::path&)> importDialog;

    lum::editor::SaveAnswer askSaveChanges(const lum::editor::SaveQuestion& question) override {
        return saveQuestion(question);
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override { return openDialog(); }
    std::optional<std::filesystem::path> chooseFileToSave() override { return saveDialog(); }
    void showError(std::string_view caption, std::string_view text,
                   std::string_view details = {}) override {
        showErrorText(caption, details.empty() ? std::string(text)
                                               : std::string(text) + "\n" + std::string(details));
    }
    std::optional<lum::imageeditor::ImportOutcome>
    importImage(const std::filesystem::path& path) override {
        return importDialog(path);
    }

    // The window the dialogs stand over: the image editor when shown, else
    // the window it belongs to (its picture commands also run hidden).
    QWidget* owner() const;

private:
    void showErrorText(std::string_view caption, const std::string& text);

    QWidget& owner_;
};
