#include "editor/compiler/window/form3.h"

#include "common/qtui/qstring.h"
#include "editor/calibration/window/form6.h"
#include "editor/commands/window_placement.h"
#include "editor/compiler/check_texts.h"
#include "editor/compiler/window/check_picture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include <exception>

namespace lum::compiler {
namespace {

int progressValue(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

} // namespace

TForm3::TForm3(CheckedEditor& editor, calibration::TForm6& calibration,
               std::filesystem::path outputFolder, QWidget* parent)
    // A tool window above the editor that can still be put out of the way:
    // minimise and maximise beside the close box.
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      editor_(editor), prompt_(qtui::showErrorBox) {
    session_ = std::make_unique<CheckSession>(editor, calibration, std::move(outputFolder),
                                              static_cast<CheckView&>(*this));
    setFont(QFont("MS Sans Serif", 8));
    // Shown, the window stays above the editor without taking the keyboard:
    // what the user types during and after a check goes to the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    createControls();
    resize(kDesignWidth, kTallHeight);
    move(editor::kDesignLeft, editor::kDesignTop);
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::createControls() {
    // Created first, so the log view covers it: the stop button is never
    // seen, it is there for Esc.
    Button2 = new QPushButton(QStringLiteral("stop"), this);
    Button2->setGeometry(50, 50, 77, 25);
    Button2->setFocusPolicy(Qt::NoFocus);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    btnStart = new QPushButton(QIcon(checkPicture()),
                               QCoreApplication::translate("CheckWindow", "Проверить"), this);
    btnStart->setIconSize(QSize(15, 15));
    connect(btnStart, &QPushButton::clicked, this, &TForm3::btnStartClick);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    RichView1 = new QTextEdit(this);
    RichView1->setReadOnly(true);
    RichView1->setAcceptRichText(false);
    RichView1->setFont(QFont("MS Sans Serif", 8));
    RichView1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichView1->raise();

    // The window's cancel button: Esc anywhere in the window presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, Button2, &QPushButton::click);
}

void TForm3::FormCreate() {
    setWindowTitle(qtui::translated("CheckTexts", kCheckWindowCaption));
}

void TForm3::layoutControls() {
    // The controls keep their designed places; the progress bar and the log
    // follow the window's width, the log its height.
    const int w = width();
    btnStart->setGeometry(4, 4, 85, 25);
    ProgressBar1->setGeometry(96, 12, std::max(w - 100, 0), 9);
    RichView1->setGeometry(0, 34, w, std::max(height() - 34, 0));
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        session_->windowShown();
}

void TForm3::startCheck() {
    if (session_->running())
        return;
    if (!isVisible())
        show();
    raise();
    editor_.bringEditorToFront();
    runCheck();
}

bool TForm3::checkRunning() const {
    return session_->running();
}

bool TForm3::lastCheckSucceeded() const {
    return session_->lastCheckSucceeded();
}

bool TForm3::atDesignPosition() const {
    return editor::atDesignPosition({x(), y(), width(), height()});
}

void TForm3::btnStartClick() {
    runCheck();
}

void TForm3::Button2Click() {
    session_->stop();
}

void TForm3::runCheck() {
    if (session_->running() || !session_->state().startEnabled)
        return;
    try {
        session_->start();
    } catch (const std::exception& e) {
        // Nothing may leave an event handler: the check ends with the
        // program's general error report instead.
        showErrorMessage(checkText(kCheckCaption), e.what());
    }
    emit checkFinished(session_->lastCheckSucceeded());
}

void TForm3::stateChanged(const CheckWindowState& state, StateChange change) {
    switch (change) {
    case StateChange::LogCleared:
        RichView1->clear();
        break;
    case StateChange::LineAppended: {
        // As plain text: the lines hold "<Esc>", which is no markup.
        QTextCursor end(RichView1->document());
        end.movePosition(QTextCursor::End);
        if (!RichView1->document()->isEmpty())
            end.insertBlock();
        end.insertText(qtui::toQString(state.log.back()));
        break;
    }
    case StateChange::Selection: {
        QTextCursor cursor(RichView1->document());
        if (state.lastLineSelected) {
            cursor = QTextCursor(RichView1->document()->lastBlock());
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        RichView1->setTextCursor(cursor);
        RichView1->ensureCursorVisible();
        break;
    }
    case StateChange::Progress:
        // A maximum of 0 would turn the bar into a busy indicator.
        ProgressBar1->setMaximum(std::max(progressValue(state.progressMaximum), 1));
        ProgressBar1->setValue(progressValue(state.progressPosition));
        break;
    case StateChange::StartButton:
        btnStart->setEnabled(state.startEnabled);
        break;
    case StateChange::Form:
        resize(width(), state.form == WindowForm::Tall ? kTallHeight : kShortHeight);
        break;
    }
}

void TForm3::letUserInterfaceRun() {
    QCoreApplication::processEvents();
}

void TForm3::showErrorMessage(std::string_view caption, std::string_view text) {
    prompt_(this, {qtui::toQString(caption), qtui::toQString(text)});
}

} // namespace lum::compiler
