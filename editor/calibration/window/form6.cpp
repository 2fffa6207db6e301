/*
 * Holds two calibration texts as Windows-1251 bytes and shows them, converted to UTF-8, in two
 * line edits. The constructor builds the controls and then loads the settings file into texts_ and
 * the fields; after that, typing or setCalibrationText() changes texts_, which is what gets
 * written, not the contents of the fields. write() notes in saved_ the texts it last tried to
 * store, and the destructor compares against that to decide whether another write is due.
 */
#include "editor/calibration/window/form6.h"

#include "common/encoding/cp1251.h"
#include "common/messages/file_causes.h"
#include "common/qtui/qstring.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <iostream>

namespace lum::calibration {
namespace {

// The cause below the settings message, in the user's words.
std::string causeLine(const CalibrationError& e) {
    const std::string head =
        QCoreApplication::translate("CalibrationTexts", "Не удалось записать файл").toStdString();
    const auto said = [](const char* text) {
        return QCoreApplication::translate("CalibrationTexts", text).toStdString();
    };
    switch (e.problem()) {
    case CalibrationProblem::IsFolder:
        return messages::fileMessage(
            head, e.file(), said(QT_TRANSLATE_NOOP("CalibrationTexts", "это папка, а не файл")));
    case CalibrationProblem::NotRegularFile:
        return messages::fileMessage(
            head, e.file(), said(QT_TRANSLATE_NOOP("CalibrationTexts", "это не обычный файл")));
    case CalibrationProblem::TooLarge:
        return messages::fileMessage(
            head, e.file(),
            said(QT_TRANSLATE_NOOP("CalibrationTexts", "файл слишком велик для файла настроек")));
    case CalibrationProblem::CannotRead:
        return messages::fileMessage(head, e.file(), e.error(), messages::FileAction::Read);
    case CalibrationProblem::CannotWrite:
        // CannotWrite shares the return below the switch, so a value outside the enumerators would
        // also get the write message.
        break;
    }
    return messages::fileMessage(head, e.file(), e.error(), messages::FileAction::Write);
}

} // namespace

TForm6::TForm6(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent), file_(std::move(dataFolder) / kSensorIniName), prompt_(qtui::showErrorBox) {
    // CustomizeWindowHint turns off the default title bar buttons, so the title and the close
    // button have to be asked for by name.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    createControls();
    // Has to follow createControls(), because it sets the text of Edit1 and Edit2.
    FormCreate();
}

TForm6::~TForm6() {
    // saved_ is empty until a save has been tried, so a dialog nobody touched still writes its
    // file here. After a try, only a later change of the texts leads to another write.
    if (saved_ && *saved_ == texts_)
        return;
    if (QApplication::instance()) {
        // The editor around it may be half gone already: the box has no owner.
        write(nullptr);
        return;
    }
    // Without an application no message box can be shown.
    try {
        // A destructor is noexcept by default: a CalibrationError that got out of it would end the
        // program.
        writeSensorIni(file_, texts_);
    } catch (const CalibrationError& e) {
        std::cerr << e.what() << '\n';
    }
}

void TForm6::createControls() {
    Label1 = new QLabel(qtui::translated("CalibrationTexts", kPressureLabel), this);
    Label1->move(12, 24);
    Label2 = new QLabel(qtui::translated("CalibrationTexts", kHumidityLabel), this);
    Label2->move(12, 52);
    // The labels need their final size now, as the column of the fields is worked out from their
    // right edges.
    for (QLabel* label : {Label1, Label2})
        label->adjustSize();
    // The fields stand at their designed column unless the labels, in the
    // font this system has in place of MS Sans Serif, need more room.
    const int left =
        std::max({260, Label1->geometry().right() + 9, Label2->geometry().right() + 9});
    // 135 is the field width of 121 plus a margin of 14: with left at 260 the fields end at 381 in
    // a window 395 wide.
    setFixedSize(left + 135, 119);
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setGeometry(left, 20, 121, 21);
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    Edit2->setGeometry(left, 48, 121, 21);
    Button1 = new QPushButton(QCoreApplication::translate("CalibrationTexts", "Закрыть"), this);
    Button1->setGeometry(left, 80, 121, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);

    // What the user types replaces the bytes read for that field.
    for (const Sensor sensor : {Sensor::Pressure, Sensor::Humidity}) {
        // textEdited, unlike textChanged, is not sent for setText(). Filling a field from the
        // program therefore doesn't replace the original bytes with the converted ones.
        connect(field(sensor), &QLineEdit::textEdited, this, [this, sensor](const QString& text) {
            textOf(sensor) = encoding::utf8ToCp1251(text.toStdString());
        });
    }
}

void TForm6::FormCreate() {
    setWindowTitle(qtui::translated("CalibrationTexts", kCalibrationCaption));
    texts_ = readSensorIni(file_);
    for (const Sensor sensor : {Sensor::Pressure, Sensor::Humidity})
        field(sensor)->setText(qtui::toQString(encoding::cp1251ToUtf8(textOf(sensor))));
}

bool TForm6::saveSettings() {
    // A hidden dialog is no use as the owner of a message box, so its parent, which may be null,
    // takes over.
    return write(isVisible() ? this : parentWidget());
}

bool TForm6::write(QWidget* owner) {
    try {
        writeSensorIni(file_, texts_);
        // Reached only if writeSensorIni() did not throw.
        saved_ = texts_;
        return true;
    } catch (const CalibrationError& e) {
        // Asked once: the destructor does not ask again for the same texts.
        saved_ = texts_;
        prompt_(owner, {QCoreApplication::translate("CalibrationTexts", "Ошибка - %1")
                            .arg(qtui::translated("CalibrationTexts", kCalibrationCaption)),
                        qtui::translated("CalibrationTexts", kSaveFailedText) +
                            QString::fromStdString(causeLine(e))});
        return false;
    }
}

std::string TForm6::calibrationText(Sensor sensor) const {
    return sensor == Sensor::Pressure ? texts_.pressure : texts_.humidity;
}

void TForm6::setCalibrationText(Sensor sensor, const std::string& text) {
    // The bytes are stored as given; only the field gets the converted text.
    textOf(sensor) = text;
    field(sensor)->setText(qtui::toQString(encoding::cp1251ToUtf8(text)));
}

void TForm6::Button1Click() {
    close();
}

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; centring then would undo the user's own placing.
    if (event->spontaneous())
        return;
    // Centred on the editor window, or on the screen without one.
    const QRect over =
        parentWidget() ? parentWidget()->window()->frameGeometry() : screen()->availableGeometry();
    // The frame includes the title bar, and move() places the frame's corner, so the whole window
    // ends up centred.
    QRect frame = frameGeometry();
    frame.moveCenter(over.center());
    move(frame.topLeft());
}

QLineEdit* TForm6::field(Sensor sensor) const {
    return sensor == Sensor::Pressure ? Edit1 : Edit2;
}

std::string& TForm6::textOf(Sensor sensor) {
    return sensor == Sensor::Pressure ? texts_.pressure : texts_.humidity;
}

} // namespace lum::calibration
