#include "editor/link/window/form4.h"

#include "common/qtui/error_box.h"
#include "common/qtui/qstring.h"
#include "editor/commands/window_placement.h"
#include "editor/link/link_texts.h"
#include "editor/link/port_list.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

namespace lum::link {

namespace {

// The port box as designed, wide enough for a serial port's name.
constexpr int kPortBoxWidth = 85;

QDate ToDate(const ClockTime& t) {
    return QDate(t.year, t.month, t.day);
}

QTime ToTime(const ClockTime& t) {
    return QTime(t.hour, t.minute, t.second);
}

// The system's time format, to the second (the clock is set to the second),
// without a time zone.
QString TimeFormatWithSeconds() {
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!format.contains('s')) {
        const auto minutes = format.indexOf("mm");
        if (minutes < 0)
            return "HH:mm:ss";
        format.insert(minutes + 2, ":ss");
    }
    return format;
}

// A digit typed into a date or time field where a click left the caret
// edits the section under the caret, as people expect of date fields: the
// field on its own would take the digit as one more character of the
// section and refuse it. The digits that follow go on into the same section.
class DigitsEditTheSection : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || forwarding_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* field = static_cast<QDateTimeEdit*>(watched);
        auto* line = field->findChild<QLineEdit*>();
        if (key->text().isEmpty() || !key->text().front().isDigit() || !line ||
            line->hasSelectedText())
            return false;
        const bool goingOn = field == last_ && line->cursorPosition() == lastCaret_;
        if (!goingOn)
            field->setSelectedSection(field->currentSection());
        forwarding_ = true;
        QCoreApplication::sendEvent(field, event);
        forwarding_ = false;
        last_ = field;
        lastCaret_ = line->cursorPosition();
        return true;
    }

private:
    bool forwarding_ = false;
    // Where the last digit left the caret.
    QPointer<QDateTimeEdit> last_;
    int lastCaret_ = -1;
};

} // namespace

// Message boxes owned by the window, or the answers a test gives.
class TForm4::Prompts : public LinkPrompts {
public:
    explicit Prompts(QWidget& owner) : owner_(owner) {}

    void ShowError(const std::string& text) override {
        if (replacement_)
            return replacement_->ShowError(text);
        errorPrompt(&owner_,
                    {qtui::translated("LinkTexts", texts::kErrorCaption), qtui::toQString(text)});
    }
    void ShowWarning(const std::string& text) override {
        if (replacement_)
            return replacement_->ShowWarning(text);
        errorPrompt(&owner_,
                    {owner_.windowTitle(), qtui::toQString(text), {}, qtui::ErrorLevel::Warning});
    }
    bool AskYesNo(const std::string& text) override {
        if (replacement_)
            return replacement_->AskYesNo(text);
        return QMessageBox::question(&owner_, owner_.windowTitle(), qtui::toQString(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

    LinkPrompts* replacement_ = nullptr;
    qtui::ErrorPrompt errorPrompt = qtui::showErrorBox;

private:
    QWidget& owner_;
};

TForm4::TForm4(std::function<bool()> runCheck, std::filesystem::path dataFolder, QWidget* parent)
    // A tool window with minimise and maximise beside the close box, so it
    // can be put out of the way while a long transfer runs.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      prompts_(std::make_unique<Prompts>(*this)) {
    // The transfer's thread only asks for a Poll on the window's own thread.
    controller_ = std::make_unique<LinkController>(
        std::move(runCheck), std::move(dataFolder), *prompts_, [this] {
            QMetaObject::invokeMethod(
                this, [this] { poll(); }, Qt::QueuedConnection);
        });
    setWindowTitle(qtui::translated("LinkTexts", texts::kCaption));
    // The designed font where the system has it, else narrow ones of the
    // same size, so that the texts fit the designed places.
    QFont font("MS Sans Serif", 8);
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                      "DejaVu Sans Condensed"});
    setFont(font);
    setFixedSize(155, 423);
    move(editor::kDesignLeft, editor::kDesignTop);
    createControls();
    connectControls();
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(LinkController::kPollInterval);
    connect(pollTimer_, &QTimer::timeout, this, &TForm4::poll);

    controller_->FormCreate(SerialPortNames(), LocalClockNow());
    refreshing_ = true;
    for (const auto& port : controller_->Ports())
        ComboBox1->addItem(qtui::toQString(port));
    ComboBox1->setCurrentIndex(0);
    refreshing_ = false;
    refresh();
}

// Every entry shows whole, in the box and in its list: the box, and with it
// the window and the controls as wide as the window, grow beyond the
// designed width by what the longest entry needs.
void TForm4::fitPortBox() {
    const QFontMetrics metrics(ComboBox1->font());
    int widest = 0;
    for (int i = 0; i < ComboBox1->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ComboBox1->itemText(i)));
    // The frame and the arrow around the text field, and the line's own
    // margins (2 pixels a side) and caret inside it.
    QStyleOptionComboBox box;
    box.initFrom(ComboBox1);
    box.editable = true;
    const QRect field = ComboBox1->style()->subControlRect(QStyle::CC_ComboBox, &box,
                                                           QStyle::SC_ComboBoxEditField, ComboBox1);
    const int needed = widest + 2 * 2 + 1 + (ComboBox1->width() - field.width());
    const int wider = std::max(0, needed - kPortBoxWidth);
    const int by = wider - portBoxWider_;
    if (by == 0)
        return;
    portBoxWider_ = wider;
    setFixedSize(width() + by, height());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBox1, ComboBox1->parentWidget(), CloseCommButton,
                                         btnUpload, CheckBox2, btnSetupTime, CheckBox1, StatusBar1})
        w->resize(w->width() + by, w->height());
}

TForm4::~TForm4() {
    // Stops a running transfer and waits for its thread before any control
    // goes.
    controller_.reset();
}

void TForm4::createControls() {
    auto* group = new QGroupBox(qtui::translated("LinkTexts", texts::kGroup), this);
    group->setGeometry(2, 2, 151, 99);
    auto* label17 = new QLabel(qtui::translated("LinkTexts", texts::kPortLabel), group);
    label17->move(4, 20);
    ComboBox1 = new QComboBox(group);
    ComboBox1->setGeometry(52, 16, kPortBoxWidth, 21);
    ComboBox1->setMaxVisibleItems(16);
    // A port the system does not list (a pseudo-terminal, a serial device
    // server's address) may be typed.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A network address is longer than the designed box, which is for a
    // serial port's name: the box grows to it (fitPortBox), and the list
    // shows it whole.
    ComboBox1->view()->setTextElideMode(Qt::ElideNone);
    CloseCommButton = new QPushButton(qtui::translated("LinkTexts", texts::kStop), group);
    CloseCommButton->setGeometry(8, 44, 129, 21);
    ConnectOKBit = new QCheckBox(group);
    ConnectOKBit->setGeometry(8, 72, 17, 17);
    ConnectOKBit->setEnabled(false);
    ConnectOKString = new QLabel(group);
    ConnectOKString->move(25, 73);

    btnUpload = new QPushButton(qtui::translated("LinkTexts", texts::kUpload), this);
    btnUpload->setGeometry(4, 136, 149, 25);
    CheckBox2 = new QCheckBox(qtui::translated("LinkTexts", texts::kCheckFirst), this);
    // A little wider than designed: the text must fit a font wider than the
    // designed one.
    CheckBox2->setGeometry(4, 164, 149, 17);
    btnSetupTime = new QPushButton(qtui::translated("LinkTexts", texts::kSetClock), this);
    btnSetupTime->setGeometry(4, 196, 149, 25);
    CheckBox1 = new QCheckBox(qtui::translated("LinkTexts", texts::kSystemClock), this);
    CheckBox1->setGeometry(4, 224, 149, 17);
    Label3 = new QLabel(qtui::translated("LinkTexts", texts::kTimeLabel), this);
    Label3->move(4, 244);
    DateTimePicker1 = new QTimeEdit(this);
    DateTimePicker1->setGeometry(4, 260, 137, 21);
    DateTimePicker1->setDisplayFormat(TimeFormatWithSeconds());
    Label2 = new QLabel(qtui::translated("LinkTexts", texts::kDateLabel), this);
    Label2->move(4, 284);
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setGeometry(4, 300, 137, 21);
    DateTimePicker2->setDisplayFormat("dd.MM.yy");
    DateTimePicker2->setCalendarPopup(true);
    // The sign keeps the year in two digits.
    DateTimePicker2->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    auto* digits = new DigitsEditTheSection(this);
    DateTimePicker1->installEventFilter(digits);
    DateTimePicker2->installEventFilter(digits);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, height() - 19, width(), 19);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setFixedWidth(200);
    StatusBar1->addWidget(StatusPanel);
}

void TForm4::connectControls() {
    connect(CloseCommButton, &QPushButton::clicked, this, [this] {
        controller_->CloseCommButtonClick();
        refresh();
    });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (refreshing_)
            return;
        controller_->ComboBox1Change(text.toStdString());
        refresh();
    });
    connect(btnUpload, &QPushButton::clicked, this, [this] {
        controller_->btnUploadClick();
        refresh();
    });
    connect(btnSetupTime, &QPushButton::clicked, this, [this] {
        controller_->btnSetupTimeClick();
        refresh();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            controller_->SetCheckBeforeUpload(on);
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        controller_->CheckBox1Click(on);
        refresh();
    });
    connect(DateTimePicker1, &QTimeEdit::timeChanged, this, &TForm4::fieldsEdited);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, &TForm4::fieldsEdited);
}

void TForm4::fieldsEdited() {
    // A field that loses the keyboard as the window goes commits its text
    // after the controller has gone.
    if (refreshing_ || !controller_)
        return;
    const QDate d = DateTimePicker2->date();
    const QTime t = DateTimePicker1->time();
    controller_->SetClockFields({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

void TForm4::refresh() {
    refreshing_ = true;
    const LinkController& c = *controller_;
    const bool open = c.PortOpen();
    ConnectOKBit->setChecked(open);
    ConnectOKString->setText(
        qtui::translated("LinkTexts", open ? texts::kPortOn : texts::kPortOff));
    ConnectOKString->setStyleSheet(open ? "color: rgb(0, 0, 0)" : "color: rgb(255, 0, 0)");
    ConnectOKString->adjustSize();
    btnUpload->setEnabled(c.ButtonsEnabled());
    btnSetupTime->setEnabled(c.ButtonsEnabled());
    ComboBox1->setEnabled(c.PortChoiceEnabled());
    // Ports the controller has come to remember join the list; the text in
    // the box stays as it is.
    for (auto i = static_cast<std::size_t>(ComboBox1->count()); i < c.Ports().size(); ++i)
        ComboBox1->addItem(qtui::toQString(c.Ports()[i]));
    fitPortBox();
    CheckBox2->setChecked(c.CheckBeforeUpload());
    CheckBox1->setChecked(c.SystemClock());
    const bool fields = c.ClockFieldsEnabled();
    Label2->setEnabled(fields);
    Label3->setEnabled(fields);
    DateTimePicker1->setEnabled(fields);
    DateTimePicker2->setEnabled(fields);
    DateTimePicker1->setTime(ToTime(c.ClockFields()));
    DateTimePicker2->setDate(ToDate(c.ClockFields()));
    StatusPanel->setText(qtui::toQString(c.StatusText()));
    StatusPanel->setToolTip(qtui::toQString(c.StatusDetail()));
    if (c.TransferRunning() && !pollTimer_->isActive())
        pollTimer_->start();
    else if (!c.TransferRunning())
        pollTimer_->stop();
    refreshing_ = false;
}

void TForm4::poll() {
    controller_->Poll();
    refresh();
}

bool TForm4::transferRunning() const {
    return controller_->TransferRunning();
}

bool TForm4::confirmClose() {
    const bool close = controller_->ConfirmClose();
    refresh();
    return close;
}

bool TForm4::askToClose() {
    return controller_->AskToClose();
}

void TForm4::stopForClose() {
    controller_->StopForClose();
    refresh();
}

void TForm4::setCheckRunning(std::function<bool()> running) {
    controller_->SetCheckRunning(std::move(running));
}

bool TForm4::atDesignPosition() const {
    return editor::atDesignPosition({x(), y(), width(), height()});
}

void TForm4::setPrompts(LinkPrompts* prompts) {
    prompts_->replacement_ = prompts;
}

} // namespace lum::link
