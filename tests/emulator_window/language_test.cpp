/*
 * Drives one emulator window through two program loads that fail and checks the English message
 * for each. The first load finds no file; the second finds one that is too large, through the same
 * form.
 */
#include "emulator/window/form1.h"
#include "emulator/window/window_host.h"
#include "tests/support/window_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The emulator window in English, with the note of a panel left blank.
namespace {

TEST(EmulatorWindowLanguage, EnglishShowsNoRussianButTheProductName) {
    const lum::test::EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    const QTemporaryDir dir;
    const std::filesystem::path program =
        std::filesystem::path(dir.path().toStdString()) / "cmpres8.dat";
    TForm1 form(program);
    form.host().loadProgram(); // there is none: the window says so
    EXPECT_TRUE(form.ProgramProblem->text().startsWith("There is no program file cmpres8.dat"))
        << form.ProgramProblem->text().toStdString();
    // The title checked below holds the Russian product name, so an empty result here means that
    // name is not reported.
    EXPECT_EQ(lum::test::russianTexts(form), "");
    EXPECT_EQ(form.Button1->text(), "Start");
    EXPECT_TRUE(form.windowTitle().startsWith("\"Светоряд 8\""));

    // The stream closes within this statement; only then is the file grown, with zeros, to 600000
    // bytes.
    std::ofstream(program, std::ios::binary).put('\x03');
    std::filesystem::resize_file(program, 600000);
    form.host().loadProgram();
    EXPECT_TRUE(form.ProgramProblem->text().contains("larger than the sign's memory"))
        << form.ProgramProblem->text().toStdString();
    EXPECT_EQ(lum::test::russianTexts(form), "");
}

} // namespace
