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
constexpr int kToolBarHeight = 41;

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

TForm1::TForm1(EditorPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts),
      emulatorProgram_(QDir(QCoreApplication::applicationDirPath()).filePath("lumsim8")) {
    rve = new TRichViewEdit(this);
    rve->setToolTip(
        QStringLiteral("Начните работу со вставки эффекта вывода, затем введите Ваш текст"));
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
    layout->addWidget(rve, 1);
    layout->addWidget(buildLivePreview());
    setCentralWidget(central);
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
    resize(width, kHeight);
    setMinimumSize(width, kMinimumHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // New, as at every start: an unnamed, unmodified, empty document.
    mitNewClick();
}

TForm1::~TForm1() = default;

QWidget* TForm1::buildToolBar() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(kToolBarHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);

    auto add = [&](ToolIcon icon, const char* hint, auto handler) {
        QToolButton* b = toolButton(panel, icon, QString::fromUtf8(hint));
        connect(b, &QToolButton::clicked, this, [this, handler] { runCommand(handler); });
        row->addWidget(b);
        return b;
    };
    add(ToolIcon::New, "Новый исходный текст", [this] { mitNewClick(); });
    add(ToolIcon::Open, "Открыть исходный текст", [this] { mitOpenClick(); });
    add(ToolIcon::Save, "Сохранить", [this] { mitSaveClick(); });
    add(ToolIcon::SaveAs, "Сохранить как", [this] { mitSaveAsClick(); });
    row->addSpacing(12);
    SpeedButton3 =
        add(ToolIcon::Check, "Проверить исходный текст", [this] { menuCheckTextClick(); });
    SpeedButton1 =
        add(ToolIcon::Preview, "Предварительный просмотр...", [this] { SpeedButton1Click(); });
    btnComm = add(ToolIcon::Link, "Связь с изделием...", [this] { btnCommClick(); });
    row->addStretch(1);
    add(ToolIcon::Close, "Закрыть программу", [this] { close(); });
    // Until their windows are handed in, the commands that need them wait.
    SpeedButton3->setEnabled(false);
    btnComm->setEnabled(false);
    return panel;
}

void TForm1::buildMenus() {
    auto* bar = menuBar();
    auto item = [this](QMenu* menu, const char* text, auto handler,
                       QKeySequence key = QKeySequence()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
        return a;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
    fileMenu_ = file;
    item(
        file, "&Новый", [this] { mitNewClick(); }, QKeySequence("Ctrl+N"));
    item(
        file, "&Открыть...", [this] { mitOpenClick(); }, QKeySequence("Ctrl+O"));
    file->addSeparator();
    item(
        file, "&Сохранить", [this] { mitSaveClick(); }, QKeySequence("Ctrl+S"));
    item(
        file, "Сохранить &как...", [this] { mitSaveAsClick(); }, QKeySequence("Ctrl+Shift+S"));
    file->addSeparator();
    // The recent documents go in above this item.
    mitExit = item(file, "В&ыход", [this] { close(); });

    // The editing keys are the editing area's own; the menu shows them, and
    // takes them only while it is open, so a key never does its work twice.
    auto editingKey = [&](QMenu* menu, const char* text, auto handler, QKeySequence key) {
        QAction* a = item(menu, text, handler, key);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    QMenu* edit = bar->addMenu(QStringLiteral("&Правка"));
    mitUndo = editingKey(
        edit, "&Отменить ввод", [this] { rve->undo(); }, QKeySequence("Ctrl+Z"));
    mitRedo = item(
        edit, "&Повторить ввод", [this] { rve->redo(); }, QKeySequence("Ctrl+Y"));
    mitUndo->setEnabled(false);
    mitRedo->setEnabled(false);
    connect(rve, &QTextEdit::undoAvailable, mitUndo, &QAction::setEnabled);
    connect(rve, &QTextEdit::redoAvailable, mitRedo, &QAction::setEnabled);
    edit->addSeparator();
    QAction* cut = editingKey(
        edit, "&Вырезать", [this] { rve->cut(); }, QKeySequence("Ctrl+X"));
    QAction* copy = editingKey(
        edit, "&Копировать", [this] { rve->copy(); }, QKeySequence("Ctrl+C"));
    editingKey(
        edit, "В&ставить", [this] { rve->paste(); }, QKeySequence("Ctrl+V"));
    QAction* del = editingKey(
        edit, "У&далить", [this] { rve->deleteSelection(); }, QKeySequence(Qt::Key_Delete));
    for (QAction* a : {cut, copy, del}) {
        a->setEnabled(false);
        connect(rve, &QTextEdit::copyAvailable, a, &QAction::setEnabled);
    }
    edit->addSeparator();
    item(
        edit, "В&ыделить все", [this] { mitSelectAllClick(); }, QKeySequence("Ctrl+A"));
    item(edit, "Выделить текущее &слово", [this] { N7Click(); });
    edit->addSeparator();
    item(
        edit, "&Найти...", [this] { N6Click(); }, QKeySequence("Ctrl+F"));

    QMenu* insert = bar->addMenu(QStringLiteral("&Вставка"));
    for (std::size_t i = 0; i < effectprogram::kAllMarkerKinds.size(); ++i) {
        const auto kind = effectprogram::kAllMarkerKinds[i];
        const auto title = effectprogram::markerKindInfo(kind).title;
        insertActions_[i] = insert->addAction(qtui::toQString(title));
        connect(insertActions_[i], &QAction::triggered, this,
                [this, kind] { runCommand([this, kind] { insertMarker(kind); }); });
    }
    insert->addSeparator();
    mitImageEditor = item(insert, "Из графического редактора...", [this] { gEditorClick(); });
    mitGallery = item(insert, imageeditor::texts::kMenuGallery.data(), [this] {
        if (imageEditor_)
            imageEditor_->insertFromGallery();
    });
    mitTextPicture = item(insert, imageeditor::texts::kMenuTextPicture.data(), [this] {
        if (imageEditor_)
            imageEditor_->insertTextPicture();
    });
    mitImageFile = item(insert, imageeditor::texts::kMenuImageFile.data(), [this] {
        if (imageEditor_)
            imageEditor_->insertImageFile();
    });
    for (QAction* a : {mitImageEditor, mitGallery, mitTextPicture, mitImageFile})
        a->setEnabled(false);
    mitInsertField = item(insert, "Поле данных...", [this] { insertFieldClick(); });

    QMenu* run = bar->addMenu(QStringLiteral("В&ыполнить"));
    mitCheck = item(
        run, "Проверить исходный текст...", [this] { menuCheckTextClick(); },
        QKeySequence(Qt::Key_F9));
    mitPreview = item(
        run, "Предварительный просмотр...", [this] { SpeedButton1Click(); },
        QKeySequence(Qt::Key_F11));
    addLivePreviewMenuItem(run);
    mitFieldValues = item(run, "Значения полей...", [this] { fieldValuesClick(); });
    run->addSeparator();
    mitLink = item(
        run, "Связь со строкой...", [this] { btnCommClick(); }, QKeySequence(Qt::Key_F12));
    mitCheck->setEnabled(false);
    mitLink->setEnabled(false);
}

namespace {
// Where a kind stands in the value bar and the insert menu: the order of
// kAllMarkerKinds.
std::size_t slotOf(effectprogram::MarkerKind kind) {
    const auto& kinds = effectprogram::kAllMarkerKinds;
    return std::size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}
} // namespace

void TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        prompts_.showError(windowTitle().toStdString(),
                           std::string("Команда не выполнена.\n") + e.what());
    }
}

QComboBox* TForm1::valueBox(effectprogram::MarkerKind kind) const {
    return valueBoxes_[slotOf(kind)];
}

QAction* TForm1::insertAction(effectprogram::MarkerKind kind) const {
    return insertActions_[slotOf(kind)];
}

} // namespace lum::editor
