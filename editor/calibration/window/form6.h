#pragma once

#include "common/language/tr_noop.h"
#include "common/qtui/error_box.h"
#include "editor/calibration/calibration_fields.h"
#include "editor/calibration/sensor_ini.h"

#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The sensor calibration dialog: the pressure and humidity calibration texts
// of sensor.ini in two fields. It is created hidden with the editor, reads
// the file then, and writes it back when the editor ends; every check reads
// the fields and writes them back normalised.
namespace lum::calibration {

// The window's own texts, shown through `qtui::translated`.
inline constexpr std::string_view kCalibrationCaption =
    LUM_TR_NOOP("CalibrationTexts", "Калибровка датчиков - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
inline constexpr std::string_view kPressureLabel =
    LUM_TR_NOOP("CalibrationTexts", "Калибровка датчика атмосферного давления");
inline constexpr std::string_view kHumidityLabel =
    LUM_TR_NOOP("CalibrationTexts", "Калибровка датчика влажности воздуха");
inline constexpr std::string_view kSaveFailedText = LUM_TR_NOOP(
    "CalibrationTexts", "Невозможно сохранить калибровку датчиков в файл настроек.\n\n");

class TForm6 : public QDialog, public CalibrationFields {
public:
    // Reads dataFolder/sensor.ini into Edit1 and Edit2 (FormCreate).
    explicit TForm6(std::filesystem::path dataFolder, QWidget* parent = nullptr);
    // Writes both keys, unless saveSettings() already wrote these very texts.
    ~TForm6() override;

    // Writes both keys to sensor.ini, creating it if needed. A file that
    // cannot be written is reported in a message box; returns false then.
    bool saveSettings();

    // The texts as sensor.ini holds them (Windows-1251): the check reads and
    // normalises them through these.
    std::string calibrationText(Sensor sensor) const override;
    void setCalibrationText(Sensor sensor, const std::string& text) override;

    const std::filesystem::path& settingsFile() const { return file_; }
    void setErrorPrompt(qtui::ErrorPrompt prompt) { prompt_ = std::move(prompt); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void createControls();
    bool write(QWidget* messageOwner);
    QLineEdit* field(Sensor sensor) const;
    std::string& textOf(Sensor sensor);

    std::filesystem::path file_;
    // The texts byte for byte as read or typed, so that a file read and
    // written back without a check in between keeps exactly what it held,
    // whatever the fields can show.
    CalibrationTexts texts_;
    std::optional<CalibrationTexts> saved_;
    qtui::ErrorPrompt prompt_;
};

} // namespace lum::calibration
