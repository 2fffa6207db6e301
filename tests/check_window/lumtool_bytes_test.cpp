#include "editor/document/abc_file.h"
#include "tests/check_window/check_window_fixture.h"
#include "tests/support/named_case.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

// The check window writes exactly the files `lumtool compile` writes for the
// same document and the same calibration texts.
namespace lum::test {
namespace {

class CheckWindowBytes : public ::testing::TestWithParam<Named<std::string>> {};

TEST_P(CheckWindowBytes, EqualWhatLumtoolCompileWrites) {
    const std::filesystem::path source = std::filesystem::path(LUM_EXAMPLES_DIR) / GetParam().value;
    CheckWindowRig rig(document::loadDocument(source));
    rig.calibration.setCalibrationText(compiler::Sensor::Pressure, "300");
    rig.calibration.setCalibrationText(compiler::Sensor::Humidity, "-1");
    rig.form.startCheck();
    ASSERT_TRUE(rig.form.lastCheckSucceeded());

    TempDir tool;
    // lumtool runs with a runtime folder of its own, so it never meets a
    // user's running programs.
    const std::string command = "XDG_RUNTIME_DIR='" + tool.path().string() +
                                "' '" LUMTOOL_PATH "' compile '" + source.string() +
                                "' --out-dir '" + tool.path().string() +
                                "' --pressure 300 --humidity -1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    for (const char* file : {"cmpres8.dat", "cmpres.bak"}) {
        const std::string ours = readFile(rig.outputFolder / file);
        EXPECT_FALSE(ours.empty()) << file;
        EXPECT_TRUE(ours == readFile(tool.path() / file)) << file << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, CheckWindowBytes, ::testing::ValuesIn(exampleDocuments()),
                         caseName);

} // namespace
} // namespace lum::test
