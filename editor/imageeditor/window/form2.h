#pragma once

#include "editor/imageeditor/image_editor.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/imageeditor/window/dialog_prompts.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QMimeData;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;
class TPreviewImage;
class TWorkImage;

namespace lum::imageeditor {

// The image editor window: draws 8-pixel-high pictures on a magnified grid,
// opens and saves them as BMP files, and puts them into the editor's
// document at its caret. Closing only hides it; showing it takes over the
// picture at the document's caret. The state and the commands live in
// ImageEditor; this class wires the controls to them, and shows what the
// editor holds as its grid and its file name tell of changes.
class TForm2 : public QWidget, private PictureGridListener {
    Q_OBJECT

public:
    explicit TForm2(PictureTarget& target, QWidget* parent = nullptr);
    ~TForm2() override;

    ImageEditor& editor() { return editor_; }
    // The questions and file dialogs, replaceable by tests.
    DialogPrompts& prompts() { return prompts_; }
    // What a drag from the preview carries; the default start runs a QDrag
    // with it. Tests replace `startDrag`.
    std::unique_ptr<QMimeData> previewMimeData() const;
    std::function<void(std::unique_ptr<QMimeData>)> startDrag;

    QMenuBar* MainMenu1 = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* WidthTextEdit = nullptr; // its arrows are the up-down control
    QToolButton* btnNew = nullptr;
    QToolButton* btnLoad = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* btnInsert = nullptr;
    QToolButton* btnClose = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    TPreviewImage* PreviewImage = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TWorkImage* WorkImage = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* SelectedColor = nullptr;
    QFrame* BackColor = nullptr;
    QFrame* redPanel = nullptr;
    QFrame* blackPanel = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QAction* N2 = nullptr; // New
    QAction* N3 = nullptr; // Open
    QAction* N4 = nullptr; // Save
    QAction* N5 = nullptr; // Save as
    QAction* N7 = nullptr; // Close
    QAction* N9 = nullptr; // Insert
    QAction* GalleryItem = nullptr;
    QAction* TextPictureItem = nullptr;
    QAction* ImageFileItem = nullptr;

    // The gallery, the text-as-picture dialog and an image file brought to 8
    // rows: the picture made, or nothing when cancelled or refused. Tests
    // replace them.
    std::function<std::optional<image::Bitmap>()> chooseFromGallery;
    std::function<std::optional<image::Bitmap>()> makeTextPicture;
    std::function<std::optional<image::Bitmap>()> pictureFromImageFile;

    // Where the text picture dialog keeps its last choices (the editor's
    // settings file); none is kept without one.
    void setSettingsFile(std::filesystem::path file) { settingsFile_ = std::move(file); }

    void btnNewClick();
    void btnLoadClick();
    void btnSaveClick();
    void SpeedButton1Click();
    void btnInsertClick();
    void btnCloseClick();
    void PreviewImageMouseDown();
    void WorkImageMouseDown(MouseButton button, QPoint at);
    void WorkImageMouseMove(QPoint at);
    void WorkImageMouseUp();
    void redPanelMouseDown(QFrame* square, MouseButton button);
    void GalleryClick();
    void TextPictureClick();
    void ImageFileClick();
    // The same three from the main window's "Вставка" menu: the picture made
    // goes into the message at the caret straight away, through the editor
    // (ImageEditor::insertMade), without showing this window.
    void insertFromGallery();
    void insertTextPicture();
    void insertImageFile();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    // "Галерея...", "Текст как рисунок..." and "Рисунок из файла..." in
    // `menu`, with their dialogs.
    void addPictureSources(QMenu* menu);
    void FormCreate();
    void FormShow();
    // What the window shows of the editor, each told by the editor when it
    // changes.
    void showCaption();
    void pictureReplaced() override;
    void modificationChanged(bool modified) override;
    void coloursChanged() override;
    void paintCell(std::optional<Cell> cell);

    DialogPrompts prompts_{*this};
    ImageEditor editor_;
    std::filesystem::path settingsFile_;
};

} // namespace lum::imageeditor
