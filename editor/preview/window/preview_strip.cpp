/*
 * Turns edits, caret moves and control changes into timed restarts of the playback, and the
 * playback's frames into a picture on screen. The entry points pass the change and the clock's
 * time to model_, then scheduleRestart() arms a timer that ends in restart(), where the source is
 * read and compiled. Frames go the other way: the worker thread leaves them in mailbox_ and posts
 * a call, and the window thread copies the newest into raster_, redraws it and asks view_ to
 * repaint. raster_ is used on the window thread only.
 */
#include "editor/preview/window/preview_strip.h"

#include "common/qtui/qstring.h"
#include "editor/document/document_items.h"
#include "emulator/panel/display_choices.h"
#include "emulator/panel/qt/panel_qt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace lum::editor {

namespace {

constexpr int kDefaultPixelSize = 3; // 128 columns fit the window's designed width
// Frames come faster than a screen shows them; drawing the newest one at
// the screen's pace keeps the processor nearly idle.
constexpr std::chrono::milliseconds kDrawInterval{16};
// The strip's LEDs while the document has an error.
constexpr qreal kDimmedOpacity = 0.35;

} // namespace

// The rasteriser's picture on screen, dimmed on request.
class TPreviewStrip::LedView : public QWidget {
public:
    // Keeps a reference to the raster and reads its image at each paint, so whoever redraws the
    // raster must also call update() here.
    LedView(const panel::LedRaster& raster, QWidget* parent) : QWidget(parent), raster_(raster) {
        // Qt no longer clears the background before a paint, so paintEvent() has to cover the
        // whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setDimmed(bool dimmed) {
        if (dimmed != dimmed_) {
            dimmed_ = dimmed;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const panel::Image& image = raster_.image();
        // Comes before the empty-image return because nothing else paints the widget. A dimmed
        // picture also blends into this colour.
        painter.fillRect(rect(), panel::toQColor(raster_.ledBackColor()));
        if (image.width == 0 || image.height == 0)
            return;
        const QImage picture = panel::imageView(image);
        if (dimmed_)
            painter.setOpacity(kDimmedOpacity);
        painter.drawImage(0, 0, picture);
    }

private:
    const panel::LedRaster& raster_;
    bool dimmed_ = false;
};

TPreviewStrip::TPreviewStrip(std::function<Source()> source, QWidget* parent,
                             preview::PlayerOptions options)
    : QWidget(parent), source_(std::move(source)),
      player_(std::make_unique<preview::PreviewPlayer>(
          [this](std::uint64_t play, std::span<const std::uint8_t> columns) {
              // Runs on the worker thread, so it touches no widget: the queued call brings
              // frameArrived() to the strip's own thread, and Qt drops it if the strip is
              // destroyed first.
              if (mailbox_.put(play, columns))
                  QMetaObject::invokeMethod(
                      this, [this] { frameArrived(); }, Qt::QueuedConnection);
          },
          std::move(options))),
      model_(*player_) {
    setObjectName("LivePreview");
    raster_.setPixelSize(kDefaultPixelSize);
    raster_.setColumnCount(preview::LivePreview::kDefaultWidth);
    raster_.createLeds();

    view_ = new LedView(raster_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setBackgroundRole(QPalette::Dark);

    btnWhole = new QToolButton(this);
    btnWhole->setText(QCoreApplication::translate("PreviewStrip", "С начала"));
    btnWhole->setToolTip(
        QCoreApplication::translate("PreviewStrip", "Показывать всё сообщение с начала"));
    btnWhole->setCheckable(true);
    btnPause = new QToolButton(this);
    btnPause->setText(QCoreApplication::translate("PreviewStrip", "Пауза"));
    btnPause->setToolTip(QCoreApplication::translate("PreviewStrip", "Остановить показ на месте"));
    btnPause->setCheckable(true);
    widthBox = new QComboBox(this);
    widthBox->setToolTip(
        QCoreApplication::translate("PreviewStrip", "Горизонтальное разрешение дисплея"));
    for (int i = 0; i < panel::kWidthChoices; ++i)
        widthBox->addItem(QString::number(panel::widthOfChoice(i)), panel::widthOfChoice(i));
    // Makes the popup a plain scrolling list; styles that open it as a menu ignore the limit on
    // visible items set next.
    widthBox->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    widthBox->setMaxVisibleItems(16);
    pixelBox = new QComboBox(this);
    pixelBox->setToolTip(QCoreApplication::translate("PreviewStrip", "Размер пикселя дисплея"));
    for (int i = 0; i < panel::kPixelChoices; ++i)
        pixelBox->addItem(QString::number(i + 1), panel::pixelSizeOfChoice(i));
    errorLine = new QLabel(this);
    errorLine->setTextFormat(Qt::RichText);
    errorLine->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The line takes the width the controls leave, never more, and wraps at
    // words into as many lines as the sentence needs: all of it is read
    // without a click.
    errorLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    errorLine->setWordWrap(true);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(3, 1, 3, 1);
    controls->setSpacing(4);
    controls->addWidget(btnWhole);
    controls->addWidget(btnPause);
    controls->addWidget(widthBox);
    controls->addWidget(pixelBox);
    controls->addWidget(errorLine, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_);
    layout->addLayout(controls);

    restartTimer_.setSingleShot(true);
    drawTimer_.setSingleShot(true);
    connect(&restartTimer_, &QTimer::timeout, this, [this] { restartIfDue(); });
    connect(&drawTimer_, &QTimer::timeout, this, [this] { drawNewestFrame(); });
    connect(btnWhole, &QToolButton::toggled, this, [this](bool whole) {
        model_.setPlayFrom(whole ? preview::PlayFrom::Start : preview::PlayFrom::Caret, clock_());
        scheduleRestart();
    });
    connect(btnPause, &QToolButton::toggled, this,
            [this](bool paused) { model_.setPaused(paused); });
    // activated comes only from the user's choice, not from setCurrentIndex(), so the setters can
    // move the box without calling themselves again.
    connect(widthBox, &QComboBox::activated, this,
            [this] { setDisplayWidth(widthBox->currentData().toInt()); });
    connect(pixelBox, &QComboBox::activated, this,
            [this] { setPixelSize(pixelBox->currentData().toInt()); });
    // The error is looked up at the click, so the signal carries the model's current one, or is
    // not sent if it has gone.
    connect(errorLine, &QLabel::linkActivated, this, [this] {
        if (const auto& e = model_.error())
            emit errorClicked(e->item, e->caretBefore);
    });

    widthBox->setCurrentIndex(widthBox->findData(preview::LivePreview::kDefaultWidth));
    pixelBox->setCurrentIndex(pixelBox->findData(kDefaultPixelSize));
    layoutPanel();
}

TPreviewStrip::~TPreviewStrip() {
    // Ends the playback while every member still exists, since the worker's handler uses mailbox_
    // and posts to this object.
    player_->stop();
}

void TPreviewStrip::documentEdited() {
    model_.documentEdited(clock_());
    scheduleRestart();
}

void TPreviewStrip::caretInParagraph(std::size_t paragraph) {
    model_.caretInParagraph(paragraph, clock_());
    scheduleRestart();
}

void TPreviewStrip::setStripShown(bool shown) {
    // Compared before the model takes the new value; afterwards the two would always be equal.
    const bool changed = shown != model_.shown();
    model_.setShown(shown, clock_());
    setVisible(shown);
    scheduleRestart();
    if (changed)
        emit settingsChanged();
}

void TPreviewStrip::setDisplayWidth(int columns) {
    // A width that is not in the list is ignored, leaving box, raster and model in agreement.
    if (widthBox->findData(columns) < 0)
        return;
    widthBox->setCurrentIndex(widthBox->findData(columns));
    raster_.setColumnCount(columns);
    const bool changed = columns != model_.width();
    model_.setWidth(columns, clock_());
    layoutPanel();
    scheduleRestart();
    if (changed)
        emit settingsChanged();
}

// Unlike a new width, this leaves the model alone and schedules no restart: the program depends on
// the columns, not on the size of an LED.
void TPreviewStrip::setPixelSize(int pixels) {
    if (pixelBox->findData(pixels) < 0)
        return;
    pixelBox->setCurrentIndex(pixelBox->findData(pixels));
    const bool changed = pixels != raster_.pixelSize();
    raster_.setPixelSize(pixels);
    raster_.createLeds();
    layoutPanel();
    if (changed)
        emit settingsChanged();
}

// The picture keeps the frame shown last: a new size redraws the same
// columns.
void TPreviewStrip::layoutPanel() {
    const int p = raster_.pixelSize();
    const int w = panel::panelWidth(p, raster_.columnCount());
    const int h = panel::panelHeight(p);
    raster_.resize(w, h);
    raster_.draw();
    view_->setFixedSize(w, h);
    // Room for the horizontal scroll bar is always reserved, so that it never covers the bottom
    // rows, which could not be scrolled to with the vertical bar off.
    scroll_->setFixedHeight(h + scroll_->horizontalScrollBar()->sizeHint().height());
    view_->update();
}

// Call after every change to the model that may move the due time. Starting a running timer
// replaces its earlier deadline, and no due time cancels it.
void TPreviewStrip::scheduleRestart() {
    const auto due = model_.restartDue();
    if (!due) {
        restartTimer_.stop();
        return;
    }
    // Rounded up so that the timer does not aim before the due time: 2.3 ms left waits 3 ms. A
    // time already past gives a negative wait, raised to 0, and the restart comes on the next turn
    // of the event loop.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - clock_());
    restartTimer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

// The due time is checked again because a coarse Qt timer may fire slightly early; the remainder
// is then waited for.
void TPreviewStrip::restartIfDue() {
    if (model_.restartIsDue(clock_()))
        restart();
    else
        scheduleRestart();
}

void TPreviewStrip::restart() {
    // Taken once, so that the items, the field values and the caret's item describe the same
    // moment.
    const Source source = source_();
    const document::DocumentItems items(source.document, source.fieldValues);
    model_.rebuild(items, source.caretParagraphItem);
    // After rebuild(), whose outcome it reads.
    showError();
    if (!model_.error() && model_.playingFrom())
        emit restarted(*model_.playingFrom());
}

void TPreviewStrip::showError() {
    const auto& error = model_.error();
    view_->setDimmed(error.has_value());
    if (!error) {
        errorLine->clear();
        return;
    }
    const std::string line = compiler::logLine(error->error, error->field);
    // The label shows rich text, so the line is escaped to keep characters such as an ampersand
    // from being read as markup. The link around it is what makes a click raise linkActivated.
    errorLine->setText(
        QStringLiteral("<a href=\"#\">%1</a>").arg(qtui::toQString(line).toHtmlEscaped()));
    errorLine->setToolTip(qtui::toQString(line));
}

// Drawn at once, unless the last drawing was less than a screen refresh
// ago; then the newest frame is drawn when the refresh has passed.
void TPreviewStrip::frameArrived() {
    // The pending drawing will take whatever frame is newest by then.
    if (drawTimer_.isActive())
        return;
    // Before the first drawing the interval counts as passed, so the first frame appears at once.
    // Later, a frame 5 ms after a drawing starts the timer for the remaining 11 ms.
    const auto sinceDrawn = std::chrono::milliseconds(lastDrawn_.isValid() ? lastDrawn_.elapsed()
                                                                           : kDrawInterval.count());
    if (sinceDrawn >= kDrawInterval)
        drawNewestFrame();
    else
        drawTimer_.start(kDrawInterval - sinceDrawn);
}

void TPreviewStrip::drawNewestFrame() {
    const auto frame = mailbox_.take();
    // A frame of a playback abandoned meanwhile is not shown.
    if (!frame || frame->play != player_->currentPlay())
        return;
    auto& columns = raster_.columns();
    std::copy_n(frame->columns.begin(), frame->width, columns.begin());
    raster_.draw();
    view_->update();
    // Reached only when a frame was drawn, so an abandoned playback's frame does not delay the
    // next one.
    lastDrawn_.start();
    shownPlay_ = frame->play;
}

} // namespace lum::editor
