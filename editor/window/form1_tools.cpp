// The check, the preview, the link window and the image editor, and what the
// check and the image editor ask of the document.
#include "editor/area/rich_view_edit.h"
#include "editor/commands/window_placement.h"
#include "editor/compiler/window/form3.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/link/window/form4.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/form1.h"
#include "emulator/instance/instance_link.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <chrono>

namespace lum::editor {

namespace {

Rect rectOf(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

Rect availableArea(const QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return screen ? rectOf(screen->availableGeometry()) : Rect{0, 0, 1 << 16, 1 << 16};
}

} // namespace

void TForm1::setCheckWindow(compiler::TForm3* window) {
    checkWindow_ = window;
    if (!stopCheck_) {
        stopCheck_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        stopCheck_->setEnabled(false);
        connect(stopCheck_, &QShortcut::activated, this, [this] {
            if (checkWindow_)
                checkWindow_->Button2Click();
        });
    }
    SpeedButton3->setEnabled(window != nullptr);
    mitCheck->setEnabled(window != nullptr);
}

void TForm1::setImageEditor(imageeditor::TForm2* window) {
    imageEditor_ = window;
    gEditor->setEnabled(window != nullptr);
    for (QAction* a : {mitImageEditor, mitGallery, mitTextPicture, mitImageFile})
        a->setEnabled(window != nullptr);
}

void TForm1::setLinkWindow(link::TForm4* window) {
    linkWindow_ = window;
    if (window) // no upload reads the program while the check writes it
        window->setCheckRunning([this] { return checkWindow_ && checkWindow_->checkRunning(); });
    btnComm->setEnabled(window != nullptr);
    mitLink->setEnabled(window != nullptr);
}

void TForm1::showAndRaise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void TForm1::menuCheckTextClick() {
    if (!checkWindow_ || checkWindow_->checkRunning())
        return;
    if (checkWindow_->atDesignPosition()) {
        const Rect placed = placeBelow(rectOf(frameGeometry()),
                                       rectOf(checkWindow_->frameGeometry()), availableArea(*this));
        checkWindow_->resize(placed.width, checkWindow_->height());
        checkWindow_->move(placed.left, placed.top);
    }
    checkWindow_->startCheck();
}

bool TForm1::checkForUpload() {
    menuCheckTextClick();
    return checkWindow_ && checkWindow_->lastCheckSucceeded();
}

void TForm1::SpeedButton1Click() {
    // The emulator runs once per user: a second start hands over to the
    // running one, which comes to the top. A failed start is not reported.
    QProcess::startDetached(emulatorProgram_, {});
    try {
        emulatorLink_(instance::Request::Raise, std::chrono::milliseconds{300});
    } catch (const instance::LinkError& e) {
        // No private folder for the rendezvous: the emulator cannot be
        // reached, the editor and its document go on.
        prompts_.showError(
            windowTitle().toStdString(),
            QCoreApplication::translate(
                "EditorWindow", "Не удалось связаться с окном предварительного просмотра.\n")
                    .toStdString() +
                e.what());
    }
}

void TForm1::btnCommClick() {
    if (!linkWindow_)
        return;
    if (linkWindow_->atDesignPosition()) {
        const Rect placed = placeRight(rectOf(frameGeometry()),
                                       rectOf(linkWindow_->frameGeometry()), availableArea(*this));
        linkWindow_->resize(linkWindow_->width(), placed.height);
        linkWindow_->move(placed.left, placed.top);
    }
    showAndRaise(*linkWindow_);
}

void TForm1::gEditorClick() {
    if (!imageEditor_)
        return;
    if (!imageEditorPlaced_) {
        // Placed by us the first time, where it is whole: a window manager
        // left to itself may put it partly below the screen's edge, its
        // status bar out of sight. Its frame is not known before it is
        // shown; the main window's is of the same kind.
        const QMargins frame(geometry().left() - frameGeometry().left(),
                             geometry().top() - frameGeometry().top(),
                             frameGeometry().right() - geometry().right(),
                             frameGeometry().bottom() - geometry().bottom());
        const QRect framed = imageEditor_->geometry().marginsAdded(frame);
        const Rect placed =
            placeOver(rectOf(frameGeometry()), rectOf(framed), availableArea(*this));
        imageEditor_->move(placed.left, placed.top);
        imageEditorPlaced_ = true;
    }
    showAndRaise(*imageEditor_);
}

void TForm1::lockCommands(bool locked) {
    menuBar()->setEnabled(!locked);
    if (stopCheck_)
        stopCheck_->setEnabled(locked);
    toolBar_->setEnabled(!locked);
    valueBar_->setEnabled(!locked);
    if (imageEditor_)
        imageEditor_->setEnabled(!locked);
    // Their shortcuts work without the menu bar.
    mitUndo->setEnabled(!locked && rve->document()->isUndoAvailable());
    mitRedo->setEnabled(!locked && rve->document()->isRedoAvailable());
}

// The check reads the document as it stood at F9 while the user types on:
// no key is lost to a check, and the item the check points at is found where
// the typing has moved it.
const document::ItemSource& TForm1::beginCheck() {
    lockCommands(true);
    checkedDocument_ = std::make_unique<document::Document>(rve->followedSnapshot().document);
    checkedItems_ = std::make_unique<document::DocumentItems>(*checkedDocument_, fieldValues_);
    return *checkedItems_;
}

void TForm1::endCheck() {
    lockCommands(false);
    rve->stopFollowing();
    checkedItems_.reset();
    checkedDocument_.reset();
}

void TForm1::placeCaretBefore(std::size_t item) {
    rve->placeCaretBeforeFollowedItem(item);
}

void TForm1::selectItem(std::size_t item) {
    rve->selectFollowedItem(item);
}

void TForm1::focusEditor() {
    rve->setFocus();
}

void TForm1::bringEditorToFront() {
    raise();
    activateWindow();
}

std::optional<image::Bitmap> TForm1::pictureAtCaret() const {
    return rve->pictureAtCaret();
}

void TForm1::insertPicture(const image::Bitmap& picture, int displayWidth, int displayHeight) {
    rve->insertPicture(picture, displayWidth, displayHeight);
    rve->setFocus();
}

} // namespace lum::editor
