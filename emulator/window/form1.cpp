/*
 * Builds the emulator window and ties its controls to the player. The constructor makes the
 * controls first, then the host that is given the panel, then the engine that plays through the
 * host, and last fills the width list and sizes the panel. Button1Click() stays inside the
 * engine's run() for the whole of playback, and playing_ marks that time. The size and colour
 * handlers change the panel's raster, while Stop, Esc and closing the window all go through
 * Button2Click().
 */
#include "emulator/window/form1.h"

#include "common/datadir/data_folder.h"
#include "common/qtui/qstring.h"
#include "emulator/effects/effects.h"
#include "emulator/instance/instance_link.h"
#include "emulator/panel/panel_geometry.h"
#include "emulator/window/ex_panel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace {

// Designed client area; every control but the scroll box keeps its distance
// from the bottom-left corner.
constexpr int kClientWidth = 838;
constexpr int kClientHeight = 215;
constexpr int kScrollBoxHeight = 121;
constexpr int kDefaultWidthIndex = 7; // "64"

} // namespace

TForm1::TForm1(std::filesystem::path programFile, QWidget* parent) : QWidget(parent) {
    createControls();
    // The host takes the panel and the check box by reference, so both must exist by now. The
    // callback looks at engine_ only when called, since the engine is made after the host it
    // needs.
    host_ = std::make_unique<WindowHost>(*panel, *CheckBox1, std::move(programFile),
                                         [this] { return engine_->stopRequested(); });
    host_->programProblemChanged = [this](const QString& problem) {
        ProgramProblem->setText(problem);
    };
    engine_ =
        std::make_unique<lum::interpreter::Engine>(*host_, lum::effects::standardEffects(), 64);
    // Comes last because it passes the chosen width to the engine.
    FormCreate();
}

TForm1::~TForm1() = default;

std::filesystem::path TForm1::defaultProgramFile() {
    return lum::datadir::dataFolder() / "cmpres8.dat";
}

void TForm1::createControls() {
    setFont(QFont("MS Sans Serif", 8));
    move(347, 73);
    resize(kClientWidth, kClientHeight);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // The content keeps the size placePanel() gives it, and scroll bars appear when it outgrows
    // the box.
    ScrollBox1->setWidgetResizable(false);
    scrollContent_ = new QWidget;
    ScrollBox1->setWidget(scrollContent_);
    panel = new TExPanel(scrollContent_);
    panel->setObjectName("ExPanel");

    // The controls below the scroll box sit in one strip pinned to the
    // bottom-left corner.
    controls_ = new QWidget(this);
    controls_->setGeometry(0, kScrollBoxHeight, kClientWidth, kClientHeight - kScrollBoxHeight);
    const auto button = [this](const char* name, const QString& text, QRect where) {
        auto* b = new QPushButton(text, controls_);
        b->setObjectName(name);
        b->setGeometry(where);
        return b;
    };
    const auto label = [this](const char* name, const QString& text, QPoint where) {
        auto* l = new QLabel(text, controls_);
        l->setObjectName(name);
        l->move(where);
        l->adjustSize();
        return l;
    };
    Button1 =
        button("Button1", QCoreApplication::translate("EmulatorWindow", "Пуск"), {8, 28, 75, 25});
    Label1 =
        label("Label1", QCoreApplication::translate("EmulatorWindow", "Размер пикселя дисплея:"),
              {96, 14});
    ComboBox1 = new QComboBox(controls_);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(96, 32, 145, 21);
    Label3 =
        label("Label3", QCoreApplication::translate("EmulatorWindow", "Горизонтальное"), {256, 4});
    Label2 = label("Label2", QCoreApplication::translate("EmulatorWindow", "разрешение дисплея:"),
                   {256, 18});
    ComboBox2 = new QComboBox(controls_);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setGeometry(256, 32, 145, 21);
    // Styles that drop a list down like a menu (Fusion, the default) show
    // every entry and ignore the visible count; a plain list popup keeps the
    // 83 resolutions to 16 lines with a scroll bar.
    ComboBox2->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    ComboBox2->setMaxVisibleItems(16);
    Button6 = button("Button6", QCoreApplication::translate("EmulatorWindow", "Цвет пикселя"),
                     {416, 6, 145, 25});
    Button7 = button("Button7", QCoreApplication::translate("EmulatorWindow", "Цвет выкл. пикселя"),
                     {416, 34, 145, 25});
    Button8 = button("Button8", QCoreApplication::translate("EmulatorWindow", "Цвет фона"),
                     {416, 62, 145, 25});
    CheckBox1 = new QCheckBox(
        QCoreApplication::translate("EmulatorWindow", "Большая скорость рисования"), controls_);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(576, 10, 240, 17);
    CheckBox1->setChecked(true);
    Button2 =
        button("Button2", QCoreApplication::translate("EmulatorWindow", "Стоп"), {8, 56, 75, 25});
    ProgramProblem = new QLabel(controls_);
    ProgramProblem->setObjectName("ProgramProblem");
    ProgramProblem->setGeometry(576, 30, 254, 60);
    ProgramProblem->setWordWrap(true);
    ProgramProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = lum::panel::kMinPixelSizeEntry; i <= lum::panel::kMaxPixelSizeEntry; ++i)
        ComboBox1->addItem(QString::number(i));
    // List positions count from 0: entry 5 is at position 4.
    ComboBox1->setCurrentIndex(lum::panel::kDefaultPixelSizeEntry - lum::panel::kMinPixelSizeEntry);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog2 = new QColorDialog(this);
    ColorDialog3 = new QColorDialog(this);
    ColorDialog1->setObjectName("ColorDialog1");
    ColorDialog2->setObjectName("ColorDialog2");
    ColorDialog3->setObjectName("ColorDialog3");

    setTabOrder(Button1, ScrollBox1);
    setTabOrder(ScrollBox1, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Button6);
    setTabOrder(Button6, Button7);
    setTabOrder(Button7, Button8);
    setTabOrder(Button8, CheckBox1);
    setTabOrder(CheckBox1, Button2);

    // Stop is the cancel button: Esc presses it anywhere in the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, Button2, &QPushButton::click);

    // Qt holds back the resize event of a window not yet shown, so the first layout is done by
    // hand.
    layoutControls();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    // activated fires only for a choice by the user, not for setCurrentIndex(), so FormCreate()
    // calls both handlers itself.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
}

void TForm1::FormCreate() {
    setWindowTitle(lum::qtui::translated("EmulatorTexts", lum::instance::kEmulatorCaption));
    ComboBox2->clear();
    for (int k = 1; k <= 83; ++k)
        ComboBox2->addItem(QString::number(8 * k));
    ComboBox2->setCurrentIndex(kDefaultWidthIndex);
    // The order matters: this sets the panel's height for the pixel size, and ComboBox2Change()
    // keeps whatever height it finds. With LED side 6 and 64 columns the panel becomes 7 * 64 + 12
    // = 460 wide and 68 high.
    ComboBox1Change();
    ComboBox2Change();
}

int TForm1::pixelSize() const {
    return lum::panel::ledSide(ComboBox1->currentIndex() + lum::panel::kMinPixelSizeEntry);
}

int TForm1::displayWidth() const {
    // Relies on the entries being plain numbers; toInt() gives 0 for other text or an empty list.
    return ComboBox2->currentText().toInt();
}

// The panel sits P pixels in from the scroll box's top-left corner; the
// scroll box's range reaches its far edge.
void TForm1::placePanel(int width, int height) {
    const int p = pixelSize();
    panel->setGeometry(p, p, width, height);
    scrollContent_->resize(p + width, p + height);
}

void TForm1::ComboBox1Change() {
    const int p = pixelSize();
    panel->raster().setPixelSize(p);
    // The pictures must be new before placePanel(), whose resize makes the panel redraw with them.
    panel->CreateLeds();
    const int n = panel->raster().columnCount();
    placePanel(lum::panel::panelWidth(p, n), lum::panel::panelHeight(p));
}

void TForm1::ComboBox2Change() {
    const int n = displayWidth();
    // The engine's width stays put during playback; the list is disabled then too.
    if (!playing_)
        engine_->setWidth(n);
    panel->raster().setColumnCount(n);
    const int p = pixelSize();
    placePanel(lum::panel::panelWidth(p, n), panel->height());
}

void TForm1::Button1Click() {
    // A call arriving while run() below is still going must not start a second playback.
    if (playing_)
        return;
    playing_ = true;
    Button1->setEnabled(false);
    ComboBox2->setEnabled(false);
    // Stop can be pressed with nothing playing, so an old request is dropped before the run.
    engine_->clearStop();
    engine_->run();
    playing_ = false;
    Button1->setEnabled(true);
    ComboBox2->setEnabled(true);
}

void TForm1::Button2Click() {
    // The request comes first, so that a wait ended by wake() finds it already made.
    engine_->requestStop();
    host_->wake();
}

bool TForm1::pickColor(QColorDialog* dialog, const QColor& current, QColor& chosen) {
    dialog->setCurrentColor(current);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    chosen = dialog->currentColor();
    return true;
}

void TForm1::Button6Click() {
    QColor c;
    if (!pickColor(ColorDialog1, panel->LedOnColor(), c))
        return;
    panel->setLedOnColor(c);
    // Draw() copies ready-made pictures, so they are rebuilt first. No refill is needed: each
    // picture overwrites its whole square, and the gaps keep the background.
    panel->CreateLeds();
    panel->Draw();
}

void TForm1::Button7Click() {
    QColor c;
    if (!pickColor(ColorDialog2, panel->LedOffColor(), c))
        return;
    panel->setLedOffColor(c);
    panel->CreateLeds();
    panel->Draw();
}

// A new background shows only when the image is refilled: a resize does it.
void TForm1::Button8Click() {
    QColor c;
    if (!pickColor(ColorDialog3, panel->LedBackColor(), c))
        return;
    panel->setLedBackColor(c);
    // The LED pictures hold the background colour outside the disc, so they change too.
    panel->CreateLeds();
    // Qt sends no resize event for an unchanged size, so the width goes down by one and back, say
    // 460, 459, 460; each step refills and redraws the image.
    panel->resize(panel->width() - 1, panel->height());
    panel->resize(panel->width() + 1, panel->height());
}

void TForm1::bringToTop() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// Playback starts by itself once, when the window first comes up; showing it
// again later (after a Stop) does not restart it.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // Queued rather than called: run() would otherwise hold up this show event until playback
    // ended.
    QTimer::singleShot(0, this, &TForm1::Button1Click);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // run() may still be going, and without a stop it would play on behind the closed window.
    Button2Click();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void TForm1::layoutControls() {
    ScrollBox1->setGeometry(0, 0, width(), kScrollBoxHeight);
    // At the designed height the strip lands at 215 - 94 = 121, right under the scroll box; a
    // taller window moves it down with the bottom edge.
    controls_->move(0, height() - controls_->height());
}
