#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/commands/file_commands.h"
#include "editor/compiler/checked_editor.h"
#include "editor/document/document_items.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/recovery/recovery_keeper.h"
#include "emulator/instance/instance_link.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QToolButton;

namespace lum::compiler {
class TForm3;
}
namespace lum::link {
class TForm4;
}
namespace lum::imageeditor {
class TForm2;
}

namespace lum::editor {

class EditorPrompts;
class EditorSession;
class RecoveryPrompts;
class TFindDialog;
class TPreviewStrip;
class TRichViewEdit;
class RichViewDocument;

// The message editor's main window: menus, tool buttons, the value bar with
// the six value boxes and the two colour buttons, and the editing area `rve`.
// It owns the document; the check window, the image editor and the link
// window are created after it and handed in.
class TForm1 : public QMainWindow,
               public compiler::CheckedEditor,
               public imageeditor::PictureTarget {
    Q_OBJECT
public:
    explicit TForm1(EditorPrompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    void setCheckWindow(compiler::TForm3* window);
    void setImageEditor(imageeditor::TForm2* window);
    void setLinkWindow(link::TForm4* window);
    // The emulator started by Preview; the program beside the editor by
    // default.
    void setEmulatorProgram(const QString& program) { emulatorProgram_ = program; }
    // How the editor asks the running emulator to come up or to close: the
    // emulator's rendezvous by default; tests put a fake in.
    using EmulatorLink =
        std::function<instance::SendResult(instance::Request, std::chrono::milliseconds)>;
    void setEmulatorLink(EmulatorLink link) { emulatorLink_ = std::move(link); }

    FileCommands& fileCommands() { return *files_; }
    // Recovery copies, the recent documents and the window's place, kept in
    // `dataFolder`; a window never given one keeps nothing between runs.
    // Throws recovery::RecoveryError.
    void startSession(const std::filesystem::path& dataFolder, RecoveryPrompts& prompts,
                      recovery::RecoveryKeeper::Now now = recovery::Clock::now);
    EditorSession* session() const { return session_.get(); }
    QMenu* fileMenu() const { return fileMenu_; }
    QComboBox* valueBox(effectprogram::MarkerKind kind) const;
    QAction* insertAction(effectprogram::MarkerKind kind) const;

    // Commands, named after the menu items and buttons that run them.
    void mitNewClick();
    void mitOpenClick();
    bool mitSaveClick();
    bool mitSaveAsClick();
    // Opens a file named outright (the command line, the recent documents).
    bool openFile(const std::filesystem::path& file);
    // Shows a recovered document, modified, under its own file's name.
    void restoreDocument(const document::Document& doc, const std::filesystem::path& fileName);
    void N6Click(); // Find
    void findNext();
    void mitSelectAllClick();
    void N7Click(); // select the word at the caret
    void insertMarker(effectprogram::MarkerKind kind);
    void btnRedClick();
    void clea(); // black on red
    void rveCurTextStyleChanged();
    void menuCheckTextClick();
    void SpeedButton1Click(); // Preview
    void btnCommClick();
    void gEditorClick();
    // Field items: "Вставка" → "Поле данных..." and "Выполнить" → "Значения
    // полей..." (form1_fields.cpp).
    void insertFieldClick();
    void fieldValuesClick();
    // The values kept in `folder`/fields.json: read now, written there by
    // the values window. A window never given a folder keeps them in memory.
    void setFieldValuesFolder(const std::filesystem::path& folder);
    const document::FieldValues& fieldValues() const { return fieldValues_; }
    // The link window's check before an upload: runs the check command and
    // says whether the check succeeded.
    bool checkForUpload();

    // The check reads the document through these.
    const document::ItemSource& beginCheck() override;
    void endCheck() override;
    void placeCaretBefore(std::size_t item) override;
    void selectItem(std::size_t item) override;
    void focusEditor() override;
    void bringEditorToFront() override;

    // The image editor's pictures.
    std::optional<image::Bitmap> pictureAtCaret() const override;
    void insertPicture(const image::Bitmap& picture, int displayWidth, int displayHeight) override;

    // Controls, by the names the rest of the program and the tests use.
    TRichViewEdit* rve = nullptr;
    QComboBox* EffectCB = nullptr;
    QComboBox* SpeedCB = nullptr;
    QComboBox* fontCB = nullptr;
    QComboBox* PauseCB = nullptr;
    QComboBox* EffectClearCB = nullptr;
    QComboBox* InfoCB = nullptr;
    QToolButton* btnRed = nullptr;
    QToolButton* btnBlackOnRed = nullptr;
    QPushButton* gEditor = nullptr;
    QToolButton* btnComm = nullptr;
    QToolButton* SpeedButton3 = nullptr; // Check
    QToolButton* SpeedButton1 = nullptr; // Preview
    QAction* mitExit = nullptr;
    QAction* mitUndo = nullptr;
    QAction* mitRedo = nullptr;
    QAction* mitCheck = nullptr;
    QAction* mitPreview = nullptr;
    QAction* mitLink = nullptr;
    QAction* mitImageEditor = nullptr;
    // A picture made without drawing, put at the caret straight away by the
    // image editor, which stays hidden.
    QAction* mitGallery = nullptr;
    QAction* mitTextPicture = nullptr;
    QAction* mitImageFile = nullptr;
    QAction* mitLivePreview = nullptr;
    QAction* mitInsertField = nullptr;
    QAction* mitFieldValues = nullptr;
    TFindDialog* FindDialog1 = nullptr;
    TPreviewStrip* livePreview = nullptr; // the live preview strip under the editing area

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildToolBar();
    QWidget* buildValueBar();
    void showCaption();
    void showAndRaise(QWidget& window);
    // While a check runs, the commands of the menus and bars wait for its
    // end (the preview and the link read what it writes); the editing area
    // goes on taking keys, the check reads its own snapshot.
    void lockCommands(bool locked);
    // The live preview strip, its menu item and what it reads of the editor.
    QWidget* buildLivePreview();
    void addLivePreviewMenuItem(QMenu* run);
    void markPlayedParagraph(bool marked);
    // The values of fields in use from now on: shown, checked, previewed.
    void useFieldValues(document::FieldValues values);
    // Runs a command of a menu, a button or a value box. Nothing may leave a
    // Qt event handler: a failure becomes a message box and the document
    // stays as it is.
    void runCommand(const std::function<void()>& command);

    EditorPrompts& prompts_;
    std::unique_ptr<RichViewDocument> edited_;
    std::unique_ptr<FileCommands> files_;
    QWidget* toolBar_ = nullptr;
    QWidget* valueBar_ = nullptr;
    std::array<QComboBox*, 6> valueBoxes_{};
    std::array<QAction*, 6> insertActions_{};
    compiler::TForm3* checkWindow_ = nullptr;
    // Esc stops a running check from the editor too, which keeps the
    // keyboard while the check window shows.
    QShortcut* stopCheck_ = nullptr;
    imageeditor::TForm2* imageEditor_ = nullptr;
    // The image editor is placed over this window the first time it shows.
    bool imageEditorPlaced_ = false;
    link::TForm4* linkWindow_ = nullptr;
    QString emulatorProgram_;
    EmulatorLink emulatorLink_ = [](instance::Request request, std::chrono::milliseconds timeout) {
        return instance::sendRequest(request, timeout);
    };
    // The document the running check reads, held unchanged until it ends.
    std::unique_ptr<document::Document> checkedDocument_;
    std::unique_ptr<document::DocumentItems> checkedItems_;
    document::FieldValues fieldValues_;
    std::filesystem::path fieldValuesFolder_; // empty: kept in memory only
    int previewBlock_ = 0; // the caret's paragraph when the preview last read the document
    QMenu* fileMenu_ = nullptr;
    // Last, so it goes first: it uses the file commands until it is gone.
    std::unique_ptr<EditorSession> session_;
};

} // namespace lum::editor
