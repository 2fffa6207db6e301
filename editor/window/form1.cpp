/*
 * Assembles the main window and routes its commands. The constructor creates the editing area,
 * wraps it as a document for the file commands, builds the bars and menus around it, and ends by
 * starting a new document. Menu items and tool buttons made here go through runCommand, which
 * turns a thrown exception into a message. Commands that depend on windows handed in later start
 * disabled. Marker kinds are mapped to array slots by their position in kAllMarkerKinds, and both
 * the insert menu and the lookups at the end rely on that order.
 */
#include "editor/window/form1.h"

#include "common/qtui/qstring.h"
#include "editor/area/rich_view_edit.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_session.h"
#include "editor/window/find_dialog.h"
#include "editor/window/rich_view_document.h"
#include "editor/window/tool_icons.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lum::editor {

namespace {

constexpr int kWidth = 528;
constexpr int kHeight = 424;
constexpr int kMinimumHeight = 382;
// Fits the row exactly: a 3-pixel margin, a 35-pixel button and another 3-pixel margin make 41.
// Change the button size or the margins and this has to follow.
constexpr int kToolBarHeight = 41;

// The parent owns the button. The caller connects it and puts it in a layout.
QToolButton* toolButton(QWidget* parent, ToolIcon icon, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setIcon(toolIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(35, 35);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The prompts are kept by reference, so they must outlive the window. The emulator path is only a
// default built from the application's folder; setEmulatorProgram replaces it.
TForm1::TForm1(EditorPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts),
      emulatorProgram_(QDir(QCoreApplication::applicationDirPath()).filePath("lumsim8")) {
    rve = new TRichViewEdit(this);
    rve->setToolTip(QCoreApplication::translate(
        "EditorWindow", "Начните работу со вставки эффекта вывода, затем введите Ваш текст"));
    // The order matters: the document wrapper refers to rve, and the file commands refer to the
    // wrapper. The members are declared in the same order, so on destruction files_ goes before
    // edited_, and rve, a child widget, goes after both.
    edited_ = std::make_unique<RichViewDocument>(*rve);
    files_ = std::make_unique<FileCommands>(*edited_, prompts_);
    FindDialog1 = new TFindDialog(this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = buildToolBar();
    valueBar_ = buildValueBar();
    layout->addWidget(toolBar_);
    layout->addWidget(valueBar_);
    // The stretch of 1 gives the editing area the spare height when the window grows.
    layout->addWidget(rve, 1);
    layout->addWidget(buildLivePreview());
    setCentralWidget(central);
    // Needs rve, because the menu actions are connected to its undo, redo and selection signals.
    buildMenus();

    // Wired once, so that no command has to refresh them: the colour buttons
    // follow the caret's style (a loaded or cleared document moves the caret
    // too), the caption the document's file name.
    connect(rve, &TRichViewEdit::currentTextStyleChanged, this,
            [this] { rveCurTextStyleChanged(); });
    files_->setCaptionListener([this] { showCaption(); });
    showCaption();
    connect(FindDialog1, &TFindDialog::findNext, this, [this] { findNext(); });
    connect(rve, &TRichViewEdit::insertionRefused, this,
            [this](const QString& why) { prompts_.showInsertionRefused(why.toStdString()); });

    // The designed width, or more where the value bar needs it to show every
    // entry whole in the fonts at hand.
    const int width = std::max(kWidth, valueBar_->minimumWidth());
    // The same width serves as the minimum. If the value bar needs 600, the window opens at 600 by
    // 424 and shrinks no further than 600 by 382; if it needs 500, the designed 528 holds.
    resize(width, kHeight);
    setMinimumSize(width, kMinimumHeight);
    // Comes after the resize because rect() supplies half the window's size. On a free area of
    // 1920 by 1040 at the origin, a 528 by 424 window gets (959, 519) minus (263, 211), so its
    // corner lands at (696, 308). With no primary screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // New, as at every start: an unnamed, unmodified, empty document.
    mitNewClick();
}

// Defined here rather than in the header because the unique_ptr members hold types that are only
// forward-declared there; destroying them needs the full definitions included above.
TForm1::~TForm1() = default;

// Buttons appear in the order of the add calls. Only those that are switched on or off, or reached
// from elsewhere, are kept in members.
QWidget* TForm1::buildToolBar() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(kToolBarHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);

    // The click handler copies the command, since the parameters of add are gone by the time a
    // click arrives. The reference captures, panel and row, are used only while the bar is being
    // built.
    auto add = [&](ToolIcon icon, const QString& hint, auto handler) {
        QToolButton* b = toolButton(panel, icon, hint);
        connect(b, &QToolButton::clicked, this, [this, handler] { runCommand(handler); });
        row->addWidget(b);
        return b;
    };
    add(ToolIcon::New, QCoreApplication::translate("EditorWindow", "Новый исходный текст"),
        [this] { mitNewClick(); });
    add(ToolIcon::Open, QCoreApplication::translate("EditorWindow", "Открыть исходный текст"),
        [this] { mitOpenClick(); });
    add(ToolIcon::Save, QCoreApplication::translate("EditorWindow", "Сохранить"),
        [this] { mitSaveClick(); });
    add(ToolIcon::SaveAs, QCoreApplication::translate("EditorWindow", "Сохранить как"),
        [this] { mitSaveAsClick(); });
    row->addSpacing(12);
    SpeedButton3 = add(ToolIcon::Check,
                       QCoreApplication::translate("EditorWindow", "Проверить исходный текст"),
                       [this] { menuCheckTextClick(); });
    SpeedButton1 = add(ToolIcon::Preview,
                       QCoreApplication::translate("EditorWindow", "Предварительный просмотр..."),
                       [this] { SpeedButton1Click(); });
    btnComm =
        add(ToolIcon::Link, QCoreApplication::translate("EditorWindow", "Связь с изделием..."),
            [this] { btnCommClick(); });
    row->addStretch(1);
    add(ToolIcon::Close, QCoreApplication::translate("EditorWindow", "Закрыть программу"),
        [this] { close(); });
    // Until their windows are handed in, the commands that need them wait.
    SpeedButton3->setEnabled(false);
    btnComm->setEnabled(false);
    return panel;
}

void TForm1::buildMenus() {
    auto* bar = menuBar();
    // Without a key argument the sequence is empty and the action gets no shortcut. As in the tool
    // bar, the command is copied into the connection so that it outlives this function.
    auto item = [this](QMenu* menu, const QString& text, auto handler,
                       QKeySequence key = QKeySequence()) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
        return a;
    };

    QMenu* file = bar->addMenu(QCoreApplication::translate("EditorWindow", "&Файл"));
    fileMenu_ = file;
    item(
        file, QCoreApplication::translate("EditorWindow", "&Новый"), [this] { mitNewClick(); },
        QKeySequence("Ctrl+N"));
    item(
        file, QCoreApplication::translate("EditorWindow", "&Открыть..."),
        [this] { mitOpenClick(); }, QKeySequence("Ctrl+O"));
    file->addSeparator();
    item(
        file, QCoreApplication::translate("EditorWindow", "&Сохранить"), [this] { mitSaveClick(); },
        QKeySequence("Ctrl+S"));
    item(
        file, QCoreApplication::translate("EditorWindow", "Сохранить &как..."),
        [this] { mitSaveAsClick(); }, QKeySequence("Ctrl+Shift+S"));
    file->addSeparator();
    // The recent documents go in above this item.
    mitExit =
        item(file, QCoreApplication::translate("EditorWindow", "В&ыход"), [this] { close(); });

    // The editing keys are the editing area's own; the menu shows them, and
    // takes them only while it is open, so a key never does its work twice.
    auto editingKey = [&](QMenu* menu, const QString& text, auto handler, QKeySequence key) {
        // WidgetShortcut narrows the key from the whole window to the widget holding the action,
        // here the menu.
        QAction* a = item(menu, text, handler, key);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    QMenu* edit = bar->addMenu(QCoreApplication::translate("EditorWindow", "&Правка"));
    mitUndo = editingKey(
        edit, QCoreApplication::translate("EditorWindow", "&Отменить ввод"),
        [this] { rve->undo(); }, QKeySequence("Ctrl+Z"));
    // Redo is made with item, not editingKey, so Ctrl+Y stays a window-wide shortcut that runs
    // this action.
    mitRedo = item(
        edit, QCoreApplication::translate("EditorWindow", "&Повторить ввод"),
        [this] { rve->redo(); }, QKeySequence("Ctrl+Y"));
    // The signals connected below report changes only, so the starting state, nothing to undo or
    // redo, is set by hand.
    mitUndo->setEnabled(false);
    mitRedo->setEnabled(false);
    connect(rve, &QTextEdit::undoAvailable, mitUndo, &QAction::setEnabled);
    connect(rve, &QTextEdit::redoAvailable, mitRedo, &QAction::setEnabled);
    edit->addSeparator();
    QAction* cut = editingKey(
        edit, QCoreApplication::translate("EditorWindow", "&Вырезать"), [this] { rve->cut(); },
        QKeySequence("Ctrl+X"));
    QAction* copy = editingKey(
        edit, QCoreApplication::translate("EditorWindow", "&Копировать"), [this] { rve->copy(); },
        QKeySequence("Ctrl+C"));
    editingKey(
        edit, QCoreApplication::translate("EditorWindow", "В&ставить"), [this] { rve->paste(); },
        QKeySequence("Ctrl+V"));
    QAction* del = editingKey(
        edit, QCoreApplication::translate("EditorWindow", "У&далить"),
        [this] { rve->deleteSelection(); }, QKeySequence(Qt::Key_Delete));
    // These three need a selection, and copyAvailable tells when one appears or goes. Paste does
    // not depend on a selection and is left out.
    for (QAction* a : {cut, copy, del}) {
        a->setEnabled(false);
        connect(rve, &QTextEdit::copyAvailable, a, &QAction::setEnabled);
    }
    edit->addSeparator();
    item(
        edit, QCoreApplication::translate("EditorWindow", "В&ыделить все"),
        [this] { mitSelectAllClick(); }, QKeySequence("Ctrl+A"));
    item(edit, QCoreApplication::translate("EditorWindow", "Выделить текущее &слово"),
         [this] { N7Click(); });
    edit->addSeparator();
    item(
        edit, QCoreApplication::translate("EditorWindow", "&Найти..."), [this] { N6Click(); },
        QKeySequence("Ctrl+F"));

    QMenu* insert = bar->addMenu(QCoreApplication::translate("EditorWindow", "&Вставка"));
    // Slot i belongs to kAllMarkerKinds[i], the same mapping slotOf computes. insertActions_ and
    // valueBoxes_ have six slots each, so a longer list of kinds means enlarging both.
    for (std::size_t i = 0; i < effectprogram::kAllMarkerKinds.size(); ++i) {
        const auto kind = effectprogram::kAllMarkerKinds[i];
        const auto title = effectprogram::markerKindInfo(kind).title;
        insertActions_[i] = insert->addAction(qtui::translated("MarkerKinds", title));
        // The kind is captured by value because the loop variable is gone when the action fires.
        connect(insertActions_[i], &QAction::triggered, this,
                [this, kind] { runCommand([this, kind] { insertMarker(kind); }); });
    }
    insert->addSeparator();
    mitImageEditor =
        item(insert, QCoreApplication::translate("EditorWindow", "Из графического редактора..."),
             [this] { gEditorClick(); });
    mitGallery = item(
        insert, qtui::translated("ImageEditorTexts", imageeditor::texts::kMenuGallery), [this] {
            // The member is read when the command runs, not when the menu is built, because the
            // image editor is handed in after construction. Until then the command does nothing.
            if (imageEditor_)
                imageEditor_->insertFromGallery();
        });
    mitTextPicture = item(
        insert, qtui::translated("ImageEditorTexts", imageeditor::texts::kMenuTextPicture), [this] {
            if (imageEditor_)
                imageEditor_->insertTextPicture();
        });
    mitImageFile = item(
        insert, qtui::translated("ImageEditorTexts", imageeditor::texts::kMenuImageFile), [this] {
            if (imageEditor_)
                imageEditor_->insertImageFile();
        });
    // All four work through the image editor, which does not exist yet at this point. The field
    // item below needs no such window and stays enabled.
    for (QAction* a : {mitImageEditor, mitGallery, mitTextPicture, mitImageFile})
        a->setEnabled(false);
    mitInsertField = item(insert, QCoreApplication::translate("EditorWindow", "Поле данных..."),
                          [this] { insertFieldClick(); });

    QMenu* run = bar->addMenu(QCoreApplication::translate("EditorWindow", "В&ыполнить"));
    mitCheck = item(
        run, QCoreApplication::translate("EditorWindow", "Проверить исходный текст..."),
        [this] { menuCheckTextClick(); }, QKeySequence(Qt::Key_F9));
    mitPreview = item(
        run, QCoreApplication::translate("EditorWindow", "Предварительный просмотр..."),
        [this] { SpeedButton1Click(); }, QKeySequence(Qt::Key_F11));
    addLivePreviewMenuItem(run);
    mitFieldValues = item(run, QCoreApplication::translate("EditorWindow", "Значения полей..."),
                          [this] { fieldValuesClick(); });
    run->addSeparator();
    mitLink = item(
        run, QCoreApplication::translate("EditorWindow", "Связь со строкой..."),
        [this] { btnCommClick(); }, QKeySequence(Qt::Key_F12));
    // Menu twins of the tool buttons SpeedButton3 and btnComm, disabled at the start for the same
    // reason. Preview stays enabled here, as its button does.
    mitCheck->setEnabled(false);
    mitLink->setEnabled(false);
}

namespace {
// Where a kind stands in the value bar and the insert menu: the order of
// kAllMarkerKinds.
std::size_t slotOf(effectprogram::MarkerKind kind) {
    const auto& kinds = effectprogram::kAllMarkerKinds;
    // The distance from the start is the slot: the third kind gives 2. A kind absent from the list
    // would give the list's size, which is no valid slot, so callers must pass a listed kind.
    return std::size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}
} // namespace

// Runs the command at once, on the caller's stack, and drops any result; a false from
// mitSaveClick, for example, goes unnoticed here. An exception derived from std::exception is
// shown under the current window title: one whose text is "disk full" appears as the general
// failure line with "disk full" beneath it.
void TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        prompts_.showError(
            windowTitle().toStdString(),
            QCoreApplication::translate("EditorWindow", "Команда не выполнена.\n").toStdString() +
                e.what());
    }
}

// Shares slotOf with insertAction, so one kind leads to the matching box and menu item.
QComboBox* TForm1::valueBox(effectprogram::MarkerKind kind) const {
    return valueBoxes_[slotOf(kind)];
}

// The slots are null until buildMenus has filled them, which happens inside the constructor.
QAction* TForm1::insertAction(effectprogram::MarkerKind kind) const {
    return insertActions_[slotOf(kind)];
}

} // namespace lum::editor
