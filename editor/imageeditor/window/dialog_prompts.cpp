/*
 * Puts real dialogs behind the questions the image editor asks: whether to save, which file to
 * open or save, how to import an image, and how to show an error. The DialogPrompts constructor
 * fills its replaceable functions with lambdas that build a dialog, run it modally and turn its
 * answer into a plain value. The file dialogs share one setup, preparePictureDialog, which also
 * adds a pane fed by picturePreview as the cursor moves through the files. Each dialog stands over
 * the window that owner() picks at the moment of asking.
 */
#include "editor/imageeditor/window/dialog_prompts.h"

#include "common/qtui/qstring.h"
#include "common/qtui/russian_file_dialog.h"
#include "editor/bmp/qt/bitmap_qt.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/image_reading.h"
#include "editor/imageeditor/window/import_dialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <algorithm>

namespace texts = lum::imageeditor::texts;
using lum::editor::SaveAnswer;

namespace {

// Serves both as the fixed size of the pane and as the limit a preview is scaled to, so the two
// cannot drift apart.
constexpr QSize kPreviewPane(160, 120);

} // namespace

// Reads the file anew on each call, and the caller runs it for each file the cursor reaches. Any
// failure to read gives a null pixmap, which clears the pane instead of interrupting the user with
// an error.
QPixmap picturePreview(const QString& path) {
    lum::image::Bitmap picture;
    try {
        picture = lum::imageeditor::readPictureFile(path.toStdString());
    } catch (const std::exception&) {
        return {};
    }
    // A strip is never scaled down, however long: fitting 1000 columns into 160 would leave its
    // few rows about one pixel high in all. It is cut to its first columns instead.
    const bool strip = picture.height() <= lum::imageeditor::kPictureHeight;
    if (!strip &&
        (picture.width() > kPreviewPane.width() || picture.height() > kPreviewPane.height()))
        return QPixmap::fromImage(lum::image::toQImage(picture).scaled(
            kPreviewPane, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const int shown = std::min(picture.width(), kPreviewPane.width());
    const int rows = std::min(picture.height(), kPreviewPane.height());
    const QImage image = lum::image::toQImage(picture, QRect(0, 0, shown, rows));
    // Whole-number division keeps the pixels square and sharp. A picture of 20 by 8 gives 160 / 20
    // = 8 and 120 / 8 = 15, so it grows 8 times to 160 by 64; a strip cut to 160 columns stays at
    // 1.
    const int scale =
        std::max(1, std::min(kPreviewPane.width() / shown, kPreviewPane.height() / rows));
    return QPixmap::fromImage(image.scaled(shown * scale, rows * scale));
}

namespace {

// Adds a pane beside the file list that shows the picture of the file under
// the cursor. The dialog grows by the pane, or the list's columns would be
// cut off to make room for it.
void addPreviewPane(QFileDialog& dialog) {
    // The grid is there when Qt builds the dialog from its own widgets; with any other layout the
    // dialog simply goes without a preview.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    // Taken before the pane joins the layout, since afterwards the hint would count the pane's
    // width and the resize below would add it twice.
    const QSize plain = dialog.sizeHint();
    auto* pane = new QLabel(&dialog);
    pane->setFixedSize(kPreviewPane);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::StyledPanel);
    // The column number equals the present count, so the pane opens a new column at the right edge
    // and spans all the rows.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane,
                     [pane](const QString& path) { pane->setPixmap(picturePreview(path)); });
    const int spacing = std::max(0, grid->horizontalSpacing());
    // With a hint 500 wide, a dialog 560 wide and a spacing of 6, the result is 560 + 160 + 6 =
    // 726. A negative spacing, Qt's sign for none set, counts as 0.
    dialog.resize(std::max(plain.width(), dialog.width()) + kPreviewPane.width() + spacing,
                  std::max({plain.height(), dialog.height(), kPreviewPane.height()}));
}

} // namespace

void preparePictureDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
    // Qt's own dialog, since only it takes the preview pane.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    lum::qtui::showRussianDates(dialog);
    dialog.setAcceptMode(mode);
    // Neither dialog insists that the file exists: a name that is not there
    // is reported when it is opened.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Saving offers the bitmap filter alone; opening adds two more below.
    QStringList filters{lum::qtui::translated("ImageEditorTexts", texts::kBitmapFilter)};
    if (mode == QFileDialog::AcceptOpen)
        // Documents hold PNG pictures too; any other image is brought down
        // to 8 rows.
        filters << lum::qtui::translated("ImageEditorTexts", texts::kPngFilter)
                << lum::qtui::translated("ImageEditorTexts", texts::kImageFilter);
    dialog.setNameFilters(filters);
    // Every picture that can be opened shows at first, not only BMP files.
    if (mode == QFileDialog::AcceptOpen)
        dialog.selectNameFilter(lum::qtui::translated("ImageEditorTexts", texts::kImageFilter));
    // Qt adds this ending to a name typed without one.
    dialog.setDefaultSuffix(lum::qtui::translated("ImageEditorTexts", texts::kDefaultExtension));
    addPreviewPane(dialog);
}

namespace {

// Blocks until the dialog closes. Cancelling, or accepting with nothing selected, gives nullopt,
// so callers need no separate check for an empty path.
std::optional<std::filesystem::path> runFileDialog(QWidget* owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner);
    preparePictureDialog(dialog, mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

} // namespace

DialogPrompts::DialogPrompts(QWidget& owner) : owner_(owner) {
    // The lambdas capture `this` and ask for the owner on each call, since the editor window may
    // be shown or hidden in between. They write `this->owner()` because the constructor's
    // parameter hides the method.
    saveQuestion = [this](const lum::editor::SaveQuestion& question) {
        // The image editor asks in its own words (`texts::kSaveQuestion`).
        QMessageBox box(QMessageBox::Question,
                        lum::qtui::translated("ImageEditorTexts", question.caption),
                        lum::qtui::translated("ImageEditorTexts", question.text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this->owner());
        switch (box.exec()) {
        case QMessageBox::Yes:
            return SaveAnswer::Yes;
        case QMessageBox::No:
            return SaveAnswer::No;
        // Closing the box or pressing Escape lands here too, so an unanswered question never
        // counts as leave to drop the drawing.
        default:
            return SaveAnswer::Cancel;
        }
    };
    openDialog = [this] { return runFileDialog(this->owner(), QFileDialog::AcceptOpen); };
    saveDialog = [this] { return runFileDialog(this->owner(), QFileDialog::AcceptSave); };
    imageFileDialog = [this] { return runFileDialog(this->owner(), QFileDialog::AcceptOpen); };
    importDialog = [this](const std::filesystem::path& path) {
        lum::imageeditor::ImportOutcome outcome;
        lum::imageeditor::ImageRead image;
        try {
            // Read before the dialog is made, so an unreadable file yields a refusal for the
            // caller to report and no import dialog appears.
            image = lum::imageeditor::readImageFile(path);
        } catch (const lum::image::ImageError& e) {
            outcome.refusal = e;
            return outcome;
        }
        lum::imageeditor::TImportDialog dialog(std::move(image), this->owner());
        if (dialog.exec() == QDialog::Accepted)
            outcome.picture = dialog.picture();
        // After a cancelled dialog the outcome carries neither a picture nor a refusal, which sets
        // a change of mind apart from a failure.
        return outcome;
    };
}

void DialogPrompts::showErrorText(std::string_view caption, const std::string& text) {
    errorPrompt(owner(), {lum::qtui::toQString(caption), lum::qtui::toQString(text)});
}

// A hidden editor with a parent gives way to that parent, as a dialog over an invisible window
// would have nothing to stand on. Without a parent the editor itself is returned, so the result is
// never null.
QWidget* DialogPrompts::owner() const {
    if (owner_.isVisible() || !owner_.parentWidget())
        return &owner_;
    return owner_.parentWidget();
}
