/*
 * Builds the image editor's window and passes what the user does on to `editor_`, which holds the
 * picture and carries out the commands. Buttons and menu entries share the same slots, and each
 * slot calls one editor command. News comes back in two ways: the grid tells this window, as its
 * listener, of a replaced picture, changed colours or a changed modified state, while a mouse
 * stroke returns the cell to repaint. The controls must exist before the listener is set and
 * before the editor's create() runs, because the handlers write straight to them.
 */
#include "editor/imageeditor/window/form2.h"

#include "common/qtui/qstring.h"
#include "editor/bmp/qt/bitmap_qt.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/window/work_image.h"

#include <QAction>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lum::imageeditor {
namespace {

// The form's width and height are a starting size the user may change, while the strip, work area
// and status panel sizes are fixed. The two status panels take 2 × 200 = 400 of the 420 columns,
// so a wider panel needs a wider form.
constexpr int kFormWidth = 420;
constexpr int kFormHeight = 304;
constexpr int kPreviewStripHeight = 52;
constexpr int kWorkAreaHeight = 102;
constexpr int kStatusPanelWidth = 200;

// The frame belongs to `parent` and sits at a fixed place in it, outside any layout. Without the
// automatic background fill, the Window colour set in the palette might not be painted.
QFrame* swatch(QWidget* parent, QRect geometry, image::Colour colour) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(geometry);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, image::toQColor(colour));
    frame->setPalette(palette);
    return frame;
}

// Works on a copy of the palette, since the frame repaints when a palette is set on it and
// palette() gives read access alone.
void setSwatchColour(QFrame* frame, image::Colour colour) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, image::toQColor(colour));
    frame->setPalette(palette);
}

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    return button;
}

} // namespace

TForm2::TForm2(PictureTarget& target, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(target, prompts_) {
    // Kept as a replaceable function, so a drag can be observed without running one. It reads
    // `PreviewImage` when the drag starts, which is why it can be set before createControls has
    // made that widget.
    startDrag = [this](std::unique_ptr<QMimeData> data) {
        auto* drag = new QDrag(PreviewImage);
        // The drag takes ownership of the data, hence release(); Qt disposes of the drag object
        // itself once the drag is over.
        drag->setMimeData(data.release());
        drag->setPixmap(PreviewImage->grab());
        drag->exec(Qt::CopyAction);
    };
    // Comes before createMenu, which hangs the menu bar on the layout made here.
    createControls();
    createMenu();
    // Wired once: every command that changes what the window shows goes
    // through the editor, which tells of the change.
    editor_.grid().setListener(this);
    editor_.setCaptionListener([this] { showCaption(); });
    // The caption and the status text are filled in by hand here, so their first state does not
    // depend on some later change being announced.
    showCaption();
    modificationChanged(editor_.grid().modified());
    // Last on purpose: whatever the editor announces while it is being created finds the controls
    // built and the listeners set.
    FormCreate();
}

TForm2::~TForm2() = default;

// Adds the rows from top to bottom: tools, preview strip, work area, colours, status bar. Signals
// and callbacks are wired at the end, when every widget they touch exists.
void TForm2::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel6 = new QWidget(this);
    auto* tools = new QHBoxLayout(Panel6);
    tools->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(qtui::translated("ImageEditorTexts", texts::kWidthLabel), Panel6);
    WidthTextEdit = new QSpinBox(Panel6);
    WidthTextEdit->setRange(kMinWidth, kMaxWidth);
    WidthTextEdit->setSingleStep(1);
    WidthTextEdit->setWrapping(false);
    btnNew = toolButton(Panel6, QStyle::SP_FileIcon);
    btnLoad = toolButton(Panel6, QStyle::SP_DialogOpenButton);
    btnSave = toolButton(Panel6, QStyle::SP_DialogSaveButton);
    SpeedButton1 = toolButton(Panel6, QStyle::SP_DriveFDIcon);
    btnInsert = toolButton(Panel6, QStyle::SP_ArrowDown);
    btnClose = toolButton(Panel6, QStyle::SP_DialogCloseButton);
    tools->addWidget(Label1);
    tools->addWidget(WidthTextEdit);
    for (auto* button : {btnNew, btnLoad, btnSave, SpeedButton1, btnInsert, btnClose})
        tools->addWidget(button);
    tools->addStretch();
    layout->addWidget(Panel6);

    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PreviewImage = new TPreviewImage(editor_.grid());
    // The scroll area takes ownership of its widget, so the preview and the work image below are
    // made without a parent.
    ScrollBox2->setWidget(PreviewImage);
    layout->addWidget(ScrollBox2);

    ScrollBox1 = new QScrollArea(this);
    WorkImage = new TWorkImage(editor_.grid());
    ScrollBox1->setWidget(WorkImage);
    layout->addWidget(ScrollBox1);
    layout->addSpacing(2);

    Panel3 = new QFrame(this);
    Panel3->setFixedSize(89, 42);
    // Made before `SelectedColor` so that it lies underneath: siblings stack in order of creation.
    // The two squares overlap from 12 to 26 both ways, and the drawing colour covers that corner
    // of the background colour.
    BackColor = swatch(Panel3, QRect(12, 12, 24, 24), image::kBlack);
    SelectedColor = swatch(Panel3, QRect(2, 2, 24, 24), image::kRed);
    redPanel = swatch(Panel3, QRect(46, 13, 16, 16), image::kRed);
    blackPanel = swatch(Panel3, QRect(66, 13, 16, 16), image::kBlack);
    // A plain QFrame has no click signal, so presses on the two palette squares are caught in
    // eventFilter.
    redPanel->installEventFilter(this);
    blackPanel->installEventFilter(this);
    layout->addWidget(Panel3);
    // Takes up spare height, which keeps the status bar at the bottom edge when the window grows.
    layout->addStretch();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(kStatusPanelWidth);
    StatusPanel1->setFixedWidth(kStatusPanelWidth);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1);
    layout->addWidget(StatusBar1);

    // Connected after setRange, which may move the box's value into the range; connected earlier,
    // that move would reach the grid as if the user had typed a width.
    connect(WidthTextEdit, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.grid().setWidthBox(value); });
    connect(btnNew, &QToolButton::clicked, this, &TForm2::btnNewClick);
    connect(btnLoad, &QToolButton::clicked, this, &TForm2::btnLoadClick);
    connect(btnSave, &QToolButton::clicked, this, &TForm2::btnSaveClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(btnInsert, &QToolButton::clicked, this, &TForm2::btnInsertClick);
    connect(btnClose, &QToolButton::clicked, this, &TForm2::btnCloseClick);

    // The widgets report raw mouse events through these callbacks, and the window decides what
    // they mean. Capturing `this` holds because the widgets are its children and go with it.
    PreviewImage->onDragStart = [this] { PreviewImageMouseDown(); };
    WorkImage->onMouseDown = [this](MouseButton b, QPoint at) { WorkImageMouseDown(b, at); };
    WorkImage->onMouseMove = [this](QPoint at) { WorkImageMouseMove(at); };
    WorkImage->onMouseUp = [this] { WorkImageMouseUp(); };
}

// Entries call the same slots as the tool buttons, so a change to a command reaches both. The ways
// to a picture added by addPictureSources stand between saving and closing.
void TForm2::createMenu() {
    MainMenu1 = new QMenuBar(this);
    layout()->setMenuBar(MainMenu1);
    auto* file = MainMenu1->addMenu(qtui::translated("ImageEditorTexts", texts::kMenuFile));
    N2 = file->addAction(qtui::translated("ImageEditorTexts", texts::kMenuNew),
                         QKeySequence(Qt::CTRL | Qt::Key_N), this, &TForm2::btnNewClick);
    N3 = file->addAction(qtui::translated("ImageEditorTexts", texts::kMenuOpen),
                         QKeySequence(Qt::CTRL | Qt::Key_O), this, &TForm2::btnLoadClick);
    N4 = file->addAction(qtui::translated("ImageEditorTexts", texts::kMenuSave),
                         QKeySequence(Qt::CTRL | Qt::Key_S), this, &TForm2::btnSaveClick);
    N5 = file->addAction(qtui::translated("ImageEditorTexts", texts::kMenuSaveAs),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                         &TForm2::SpeedButton1Click);
    addPictureSources(file);
    file->addSeparator();
    N7 = file->addAction(qtui::translated("ImageEditorTexts", texts::kMenuClose), this,
                         &TForm2::btnCloseClick);
    auto* edit = MainMenu1->addMenu(qtui::translated("ImageEditorTexts", texts::kMenuEdit));
    N9 = edit->addAction(qtui::translated("ImageEditorTexts", texts::kMenuInsert),
                         QKeySequence(Qt::Key_Insert), this, &TForm2::btnInsertClick);
    // The shortcuts work wherever the focus is in the window, whether or not
    // the menu bar has been opened.
    addActions({N2, N3, N4, N5, N7, N9});
}

// Fixes the heights of both scroll areas before the window is sized, so extra height goes to the
// stretch and not to them. The editor is created once the window has its shape.
void TForm2::FormCreate() {
    ScrollBox2->setFixedHeight(kPreviewStripHeight);
    ScrollBox1->setFixedHeight(kWorkAreaHeight);
    resize(kFormWidth, kFormHeight);
    editor_.create();
}

void TForm2::FormShow() {
    editor_.show();
}

// The window supplies the translated title and the editor builds the full caption around it, so
// the editor needs no translation of its own.
void TForm2::showCaption() {
    const QString title = qtui::translated("ImageEditorTexts", texts::kTitle);
    setWindowTitle(qtui::toQString(editor_.caption(title.toStdString())));
}

void TForm2::pictureReplaced() {
    {
        // Without the blocker, setting the value would fire valueChanged and send the width back
        // to the grid as if the user had entered it. The inner braces end the silence before the
        // views refresh.
        const QSignalBlocker quiet(WidthTextEdit);
        WidthTextEdit->setValue(editor_.grid().widthBox());
    }
    PreviewImage->refresh();
    WorkImage->refresh();
}

// Ignores the flag it is given and asks the editor for the text, so the wording of both states
// stays in one place.
void TForm2::modificationChanged(bool) {
    StatusPanel0->setText(QString::fromStdString(editor_.statusText()));
}

void TForm2::coloursChanged() {
    setSwatchColour(SelectedColor, editor_.grid().drawingColour());
    setSwatchColour(BackColor, editor_.grid().backgroundColour());
}

// Takes the answer of a mouse call directly. No cell means there is nothing to redraw; otherwise
// that one cell is updated in both views, which spares repainting the whole picture at each mouse
// move.
void TForm2::paintCell(std::optional<Cell> cell) {
    if (!cell)
        return;
    WorkImage->updateCell(*cell);
    PreviewImage->updateCell(*cell);
}

void TForm2::btnNewClick() {
    editor_.newPicture();
}

void TForm2::btnLoadClick() {
    editor_.open();
}

void TForm2::btnSaveClick() {
    editor_.save();
}

void TForm2::SpeedButton1Click() {
    editor_.saveAs();
}

void TForm2::btnInsertClick() {
    editor_.insert();
}

// Goes through closeEvent like the window's own close button, so the question about unsaved
// drawing is asked here too.
void TForm2::btnCloseClick() {
    close();
}

std::unique_ptr<QMimeData> TForm2::previewMimeData() const {
    const auto bytes = editor_.dragData();
    auto data = std::make_unique<QMimeData>();
    // QByteArray copies the bytes, so the data outlives the local buffer. The type name is the one
    // the document's editing area looks for when it accepts a drop.
    data->setData(qtui::toQString(kPictureMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    return data;
}

// With `startDrag` empty the press does nothing, and the picture is not encoded for it either.
void TForm2::PreviewImageMouseDown() {
    if (startDrag)
        startDrag(previewMimeData());
}

void TForm2::WorkImageMouseDown(MouseButton button, QPoint at) {
    paintCell(editor_.grid().mouseDown(button, at.x(), at.y()));
}

void TForm2::WorkImageMouseMove(QPoint at) {
    paintCell(editor_.grid().mouseMove(at.x(), at.y()));
}

void TForm2::WorkImageMouseUp() {
    editor_.grid().mouseUp();
}

// Any square other than `redPanel` counts as black, which holds because eventFilter passes on just
// these two.
void TForm2::redPanelMouseDown(QFrame* square, MouseButton button) {
    const image::Colour colour = square == redPanel ? image::kRed : image::kBlack;
    editor_.grid().paletteClick(button, colour);
}

// Presses on the palette squares stop here; everything else goes on to the base class. The left
// and right buttons reach the grid as such, and any other button as None.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == redPanel || watched == blackPanel)) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // The cast is valid because the check above has matched `watched` against the two frames.
        redPanelMouseDown(static_cast<QFrame*>(watched),
                          button == Qt::LeftButton    ? MouseButton::Left
                          : button == Qt::RightButton ? MouseButton::Right
                                                      : MouseButton::None);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Spontaneous events come from the window system, the others from show() in the program; the
// latter alone start a new showing in the editor.
void TForm2::showEvent(QShowEvent* event) {
    // A window coming back from being minimised is no new showing.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The close query: unsaved drawing is saved, dropped or keeps the window.
    if (!editor_.closeQuery()) {
        // Ignoring the event keeps the window open with its drawing, as when the user cancels the
        // save question.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace lum::imageeditor
