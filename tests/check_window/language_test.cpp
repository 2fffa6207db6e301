/*
 * Builds the check and calibration windows under each language, looks for Russian left in the
 * English ones, and compares the files of one check per example document byte for byte. The
 * windows speak Russian unless an EnglishWindows object is alive, so its scope around a
 * CheckWindowRig decides the language. The same documents then go through lumtool as a separate
 * process, with the Russian run as the reference.
 */
#include "editor/compiler/check_texts.h"
#include "editor/document/abc_file.h"
#include "tests/check_window/check_window_fixture.h"
#include "tests/support/named_case.h"
#include "tests/support/window_texts.h"

#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

// The check and calibration windows in English and in Russian; and the files
// a check writes, the same whichever language the windows speak.
namespace lum::test {
namespace {

TEST(CheckWindowLanguage, EnglishShowsNoRussianButTheProductName) {
    // Stands before the rig so that the forms are built while English is in force, and outlives
    // them at the end of the test.
    const EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    CheckWindowRig rig(document::Document{});
    EXPECT_EQ(russianTexts(rig.form), "");
    EXPECT_EQ(russianTexts(rig.calibration), "");
    EXPECT_EQ(rig.form.btnStart->text(), "Check");
}

TEST(CheckWindowLanguage, RussianKeepsTheWindowsTexts) {
    CheckWindowRig rig(document::Document{});
    EXPECT_EQ(rig.form.windowTitle().toStdString(), compiler::kCheckWindowCaption);
    EXPECT_EQ(rig.form.btnStart->text(), "Проверить");
    EXPECT_EQ(rig.calibration.windowTitle().toStdString(), calibration::kCalibrationCaption);
    EXPECT_EQ(rig.calibration.Button1->text(), "Закрыть");
}

// What a check of `source` writes: the program, the listing, and the
// calibration file written back.
std::vector<std::string> checkedFiles(const std::filesystem::path& source) {
    CheckWindowRig rig(document::loadDocument(source));
    // Neither text fits in a byte: 300 - 256 gives 44 and -1 + 256 gives 255, so the comparison
    // covers the narrowing too.
    rig.calibration.setCalibrationText(compiler::Sensor::Pressure, "300");
    rig.calibration.setCalibrationText(compiler::Sensor::Humidity, "-1");
    rig.form.startCheck();
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(rig.form.lastCheckSucceeded());
    EXPECT_TRUE(rig.calibration.saveSettings());
    return {readFile(rig.outputFolder / "cmpres8.dat"), readFile(rig.outputFolder / "cmpres.bak"),
            readFile(rig.dir.path() / "sensor.ini")};
}

class CheckFilesInBothLanguages : public ::testing::TestWithParam<Named<std::string>> {};

TEST_P(CheckFilesInBothLanguages, AreTheSame) {
    const std::filesystem::path source = std::filesystem::path(LUM_EXAMPLES_DIR) / GetParam().value;
    const std::vector<std::string> russian = checkedFiles(source);
    std::vector<std::string> english;
    {
        // Ends with this block, so the Russian run above is outside its reach.
        const EnglishWindows inEnglish;
        english = checkedFiles(source);
    }
    ASSERT_EQ(russian.size(), english.size());
    for (std::size_t i = 0; i < russian.size(); ++i) {
        // Two empty files would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(russian[i].empty()) << i;
        EXPECT_TRUE(russian[i] == english[i]) << "file " << i << " differs";
    }

    // lumtool, told to speak English by every variable, writes them too.
    TempDir tool;
    // LUMTOOL_PATH is a string literal that joins its neighbours at compile time. The single
    // quotes keep paths with spaces whole in the shell.
    const std::string command = "LUMCRAFT8_LANG=en LANGUAGE=en LC_ALL=C.UTF-8 LANG=en_US.UTF-8 "
                                "XDG_RUNTIME_DIR='" +
                                tool.path().string() + "' '" LUMTOOL_PATH "' compile '" +
                                source.string() + "' --out-dir '" + tool.path().string() +
                                "' --pressure 300 --humidity -1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status; WEXITSTATUS has a meaning only once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(readFile(tool.path() / "cmpres8.dat") == russian[0]);
    EXPECT_TRUE(readFile(tool.path() / "cmpres.bak") == russian[1]);
}

INSTANTIATE_TEST_SUITE_P(Examples, CheckFilesInBothLanguages,
                         ::testing::ValuesIn(exampleDocuments()), caseName);

} // namespace
} // namespace lum::test
