// File commands, search and closing of the main window.
#include "editor/area/rich_view_edit.h"
#include "editor/compiler/window/form3.h"
#include "editor/link/window/form4.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_session.h"
#include "editor/window/find_dialog.h"
#include "editor/window/form1.h"
#include "emulator/instance/instance_link.h"

#include <QCloseEvent>
#include <chrono>

namespace lum::editor {

void TForm1::showCaption() {
    setWindowTitle(QString::fromStdString(files_->caption()));
}

void TForm1::mitNewClick() {
    files_->newDocument();
}

void TForm1::mitOpenClick() {
    files_->open();
}

bool TForm1::mitSaveClick() {
    return files_->save();
}

bool TForm1::mitSaveAsClick() {
    return files_->saveAs();
}

void TForm1::N6Click() {
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TForm1::findNext() {
    const QString text = FindDialog1->findText();
    if (text.isEmpty())
        return;
    if (!rve->findText(text, FindDialog1->matchCase(), FindDialog1->down(),
                       FindDialog1->wholeWord()))
        prompts_.showNotFound();
}

void TForm1::mitSelectAllClick() {
    rve->selectAll();
    rve->setFocus();
    rve->viewport()->update();
}

void TForm1::N7Click() {
    rve->selectCurrentWord();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A check walks the document inside its own loop; the window closes once
    // it has ended.
    if (checkWindow_ && checkWindow_->checkRunning()) {
        event->ignore();
        return;
    }
    // Every question that can still keep the editor open comes before the
    // transfer is stopped.
    if ((linkWindow_ && !linkWindow_->askToClose()) || !files_->mayClose()) {
        event->ignore();
        return;
    }
    if (linkWindow_)
        linkWindow_->stopForClose();
    event->accept();
    if (session_)
        session_->windowClosed();
    // The emulator goes with the editor.
    try {
        emulatorLink_(instance::Request::Close, std::chrono::milliseconds{500});
    } catch (const instance::LinkError&) {
        // Without a private folder for the rendezvous no emulator can be
        // listening either: no reason to keep the editor open or to trouble
        // the user.
    }
    FindDialog1->hide();
}

} // namespace lum::editor
