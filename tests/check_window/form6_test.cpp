/*
 * Tests the calibration dialog from the reading of sensor.ini at its creation to the saving at its
 * destruction. In between, its two text fields are the only store: a check reads them, writes two
 * bytes into the program and puts the reduced values back into the fields. Each dialog whose
 * saving matters therefore lives in an inner block, and the file or the recorded prompts are
 * examined after that block ends. The remaining tests cover the layout and the errors shown when
 * the file cannot be written.
 */
#include "editor/calibration/sensor_ini.h"
#include "tests/check_window/check_window_fixture.h"
#include "tests/support/named_case.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

using calibration::CalibrationTexts;
using calibration::TForm6;
using compiler::Sensor;

// One run of the editor: sensor.ini as it stands at start (none when
// empty), whether a check runs, and what follows.
struct CalibrationCase {
    // nullopt leaves the folder without a file, which differs from a file with empty content.
    std::optional<std::string> iniAtStart;
    bool check;
    std::string fieldsShown;      // Edit1 and Edit2 after start, "|" between
    std::string programEnd;       // the last two bytes of the program, after a check
    CalibrationTexts savedAtExit; // what sensor.ini holds after the exit
};

class Calibration : public ::testing::TestWithParam<Named<CalibrationCase>> {};

// The inner block is one run of the editor, and the destructor of form6 is its exit. With a check,
// the expected texts are tested twice: in the fields straight after the check, and in the file
// after the exit.
TEST_P(Calibration, RoundTripThroughACheckAndTheExit) {
    const CalibrationCase& c = GetParam().value;
    TempDir data;
    const std::filesystem::path ini = data.path() / "sensor.ini";
    if (c.iniAtStart)
        writeFile(ini, *c.iniAtStart);
    {
        TForm6 form6(data.path());
        EXPECT_EQ((form6.Edit1->text() + "|" + form6.Edit2->text()).toStdString(), c.fieldsShown);
        if (c.check) {
            // An empty document leaves nothing between the start of the program and its end, so
            // the whole file can be compared: three fixed bytes and the two calibration bytes.
            document::Document empty;
            FakeCheckedEditor editor(empty);
            TempDir out;
            // Declared after form6, which it uses, so it is destroyed first.
            compiler::TForm3 form3(editor, form6, out.path());
            form3.startCheck();
            ASSERT_TRUE(form3.lastCheckSucceeded());
            const std::string program = readFile(out.path() / "cmpres8.dat");
            EXPECT_EQ(hex(program), "02 01 03 " + c.programEnd);
            // The check changes the fields themselves: "300" has become "44" before anything is
            // saved.
            EXPECT_EQ(form6.Edit1->text().toStdString(), c.savedAtExit.pressure);
            EXPECT_EQ(form6.Edit2->text().toStdString(), c.savedAtExit.humidity);
        }
    }
    EXPECT_EQ(calibration::readSensorIni(ini), c.savedAtExit);
    EXPECT_EQ(calibration::parseSensorIni(readFile(ini)), c.savedAtExit);
}

// 300 - 256 is 44, or 2C in hex, and -1 becomes FF, which is 255. Without a check the texts stay
// as read, so 300 is not reduced. The byte C0 in the last row is А in Windows-1251; the field
// shows it as Unicode, D0 90 in UTF-8, and saving must turn it back into the single byte C0.
INSTANTIATE_TEST_SUITE_P(
    Rows, Calibration,
    ::testing::Values(
        Named<CalibrationCase>{"missing file reads and saves zeros",
                               {std::nullopt, false, "0|0", "", {"0", "0"}}},
        Named<CalibrationCase>{"missing file checks as zeros",
                               {std::nullopt, true, "0|0", "00 00", {"0", "0"}}},
        Named<CalibrationCase>{
            "300 sends and saves 44",
            {"[sensor]\r\n1=300\r\n2=7\r\n", true, "300|7", "2C 07", {"44", "7"}}},
        Named<CalibrationCase>{"x sends and saves 0",
                               {"[sensor]\n1=x\n2=x\n", true, "x|x", "00 00", {"0", "0"}}},
        Named<CalibrationCase>{"minus one sends and saves 255",
                               {"[sensor]\n1=-1\n2=-1\n", true, "-1|-1", "FF FF", {"255", "255"}}},
        Named<CalibrationCase>{
            "no check keeps the texts read",
            {"[sensor]\n1=300\n2= x\xC0y\n", false, "300|x\xD0\x90y", "", {"300", "x\xC0y"}}}),
    caseName);

TEST(CalibrationDialog, ShowsItsCaptionLabelsAndFields) {
    TempDir data;
    TForm6 form6(data.path());
    EXPECT_EQ(form6.windowTitle().toStdString(), calibration::kCalibrationCaption);
    EXPECT_EQ(form6.Label1->text().toStdString(), calibration::kPressureLabel);
    EXPECT_EQ(form6.Label2->text().toStdString(), calibration::kHumidityLabel);
    EXPECT_EQ(form6.Button1->text(), QStringLiteral("Закрыть"));
    // The designed places, moved right only as far as the labels need.
    const int left = form6.Edit1->x();
    EXPECT_GE(left, 260);
    // right() is the label's last pixel column, so the field must start beyond it.
    EXPECT_GT(left, form6.Label1->geometry().right());
    EXPECT_GT(left, form6.Label2->geometry().right());
    EXPECT_EQ(form6.Edit1->geometry(), QRect(left, 20, 121, 21));
    EXPECT_EQ(form6.Edit2->geometry(), QRect(left, 48, 121, 21));
    EXPECT_EQ(form6.Button1->geometry(), QRect(left, 80, 121, 25));
    // The window ends 14 pixels beyond the fields and the button: 121 + 14 is 135 across, and 80 +
    // 25 + 14 is 119 down.
    EXPECT_EQ(form6.size(), QSize(left + 135, 119));
    EXPECT_FALSE(form6.isVisible());
    form6.show();
    form6.Button1->click();
    EXPECT_FALSE(form6.isVisible());
}

TEST(CalibrationDialog, TypedTextIsWhatTheCheckReadsAndTheExitSaves) {
    TempDir data;
    {
        TForm6 form6(data.path());
        form6.Edit2->setFocus();
        // Typing replaces the selected "0"; without the selection the digits would be added to it.
        form6.Edit2->selectAll();
        QTest::keyClicks(form6.Edit2, "12");
        EXPECT_EQ(form6.calibrationText(Sensor::Humidity), "12");
    }
    // The pressure was not touched and is saved as the "0" it was read as.
    EXPECT_EQ(calibration::readSensorIni(data.path() / "sensor.ini"),
              (CalibrationTexts{"0", "12"}));
}

TEST(CalibrationDialog, UnwritableFileIsReportedOnce) {
    TempDir data;
    writeFile(data.path() / "file", "");
    std::vector<QString> prompts;
    {
        // The dialog's folder is a plain file here, so no sensor.ini can be made below it.
        TForm6 form6(data.path() / "file");
        // The handler writes to a vector declared outside the block, so that a prompt from the
        // destructor would be recorded as well.
        form6.setErrorPrompt(
            [&](QWidget*, const qtui::ErrorMessage& m) { prompts.push_back(m.caption); });
        EXPECT_FALSE(form6.saveSettings());
    } // the exit does not ask a second time
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].toStdString(),
              "Ошибка - " + std::string(calibration::kCalibrationCaption));
}

TEST(CalibrationDialog, SavedSettingsAreNotWrittenTwice) {
    TempDir data;
    const std::filesystem::path ini = data.path() / "sensor.ini";
    {
        TForm6 form6(data.path());
        ASSERT_TRUE(form6.saveSettings());
        // Removing the file makes a second write visible: if the destructor saved again, the file
        // would be back.
        std::filesystem::remove(ini);
    }
    EXPECT_FALSE(std::filesystem::exists(ini));
}

// The detail under the settings message names the file and says the cause
// in Russian.
struct UnwritableCase {
    const char* name;
    const char* folder; // below the temporary folder; "file" is made a plain file
    const char* cause;
};
LUM_TEST_NAMED_ROWS(UnwritableCase)

class UnwritableSettings : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableSettings, SayWhyInRussian) {
    TempDir data;
    writeFile(data.path() / "file", "");
    // "нет" is not created, so the first row names a folder that does not exist; the second names
    // the plain file made above.
    const std::filesystem::path folder = data.path() / GetParam().folder;
    QString shown;
    {
        TForm6 form6(folder);
        form6.setErrorPrompt([&](QWidget*, const qtui::ErrorMessage& m) { shown = m.text; });
        EXPECT_FALSE(form6.saveSettings());
    }
    const std::string ini = (folder / "sensor.ini").string();
    // The whole message is compared: the general text, the full path in quotes, then the cause and
    // a full stop.
    EXPECT_EQ(shown.toStdString(), std::string(calibration::kSaveFailedText) +
                                       "Не удалось записать файл «" + ini +
                                       "»: " + GetParam().cause + ".");
}

// The two rows fail for different reasons, a folder that is missing and a path that runs through a
// plain file, and each needs its own wording.
INSTANTIATE_TEST_SUITE_P(Folders, UnwritableSettings,
                         testing::Values(UnwritableCase{"MissingFolder", "нет", "нет такой папки"},
                                         UnwritableCase{"FileForAFolder", "file",
                                                        "часть пути к файлу не папка"}),
                         caseName);

} // namespace
} // namespace lum::test
