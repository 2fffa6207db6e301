#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace lum::test {
namespace {

struct ToolRun {
    int exitCode;
    std::vector<std::string> err; // stderr lines
};

class LumtoolCompile : public ::testing::Test {
protected:
    // Runs lumtool in the test folder with the arguments as shell words.
    ToolRun lumtool(const std::string& args) {
        const std::string command = "cd '" + dir.path().string() +
                                    "' && '" LUMTOOL_PATH "' compile " + args +
                                    " >/dev/null 2>err.txt";
        const int status = std::system(command.c_str());
        ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
        const std::string err = readFile(dir.path() / "err.txt");
        std::size_t at = 0;
        while (at < err.size()) {
            const auto nl = err.find('\n', at);
            r.err.push_back(err.substr(at, nl - at));
            at = nl == std::string::npos ? err.size() : nl + 1;
        }
        return r;
    }
    void document(const std::string& items) {
        writeFile(dir.path() / "doc.abc",
                  R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)" +
                      items + "]}]}");
    }
    std::string program(const std::string& folder = ".") {
        return hex(readFile(dir.path() / folder / "cmpres8.dat"));
    }

    TempDir dir;
};

constexpr const char* kStart = "Проверка исходного текста. Для прерывания нажмите клавишу <Esc>.";
constexpr const char* kEffect = R"({"type": "marker", "class": "TEffectComboBox", "selected": 1})";
constexpr const char* kText = R"({"type": "text", "text": "Hi"})";

TEST_F(LumtoolCompile, CleanDocumentExitsZeroIntoTheCurrentFolder) {
    document(std::string(kEffect) + "," + kText);
    const ToolRun r = lumtool("doc.abc");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, std::vector<std::string>{kStart});
    EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "cmpres.bak"));
}

TEST_F(LumtoolCompile, DocumentErrorExitsOneWithItemAndLogLine) {
    document(std::string(kEffect) + "," + kText +
             R"(, {"type": "picture", "format": "gif", "data": ""})");
    const ToolRun r = lumtool("doc.abc --out-dir .");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.err.size(), 3u);
    EXPECT_EQ(r.err[1], "item 2");
    EXPECT_EQ(r.err[2].rfind("[Ошибка] Тип изображения не поддерживается.", 0), 0u);
    EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
}

TEST_F(LumtoolCompile, CalibrationComesFromSensorIniInTheOutputFolder) {
    document("");
    std::filesystem::create_directory(dir.path() / "out");
    writeFile(dir.path() / "out" / "sensor.ini", "[sensor]\r\n1=300\r\n2=7\r\n");
    EXPECT_EQ(lumtool("doc.abc --out-dir out").exitCode, 0);
    EXPECT_EQ(program("out"), "02 01 03 2C 07");
    EXPECT_EQ(readFile(dir.path() / "out" / "sensor.ini"), "[sensor]\r\n1=300\r\n2=7\r\n");
}

struct CalibrationCase {
    const char* name;
    const char* options;
    const char* program;
};

class LumtoolCalibration : public LumtoolCompile,
                           public ::testing::WithParamInterface<CalibrationCase> {};

TEST_P(LumtoolCalibration, OptionsAreTakenAsTheyStand) {
    document("");
    writeFile(dir.path() / "sensor.ini", "[sensor]\n1=5\n2=6\n");
    EXPECT_EQ(lumtool(std::string("doc.abc ") + GetParam().options).exitCode, 0);
    EXPECT_EQ(program(), GetParam().program);
}

const CalibrationCase kCalibrationCases[] = {
    {"FromTheFile", "", "02 01 03 05 06"},
    {"MinusOne", "--pressure -1", "02 01 03 FF 06"},
    {"MinusOneAfterEquals", "--pressure=-1 --humidity 300", "02 01 03 FF 2C"},
    {"Empty", "--pressure ''", "02 01 03 00 06"},
    {"NotANumber", "--humidity x", "02 01 03 05 00"},
    {"LooksLikeHelp", "--pressure -h --humidity --help", "02 01 03 00 00"},
};

INSTANTIATE_TEST_SUITE_P(Options, LumtoolCalibration, ::testing::ValuesIn(kCalibrationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* args;
    const char* inStderr;
};

class LumtoolFailure : public LumtoolCompile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LumtoolFailure, ExitsTwoAndWritesNothing) {
    writeFile(dir.path() / "bad.abc", "{\"format\": \"lumcraft8-source\", ");
    document("");
    const ToolRun r = lumtool(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    std::string all;
    for (const auto& l : r.err)
        all += l + "\n";
    EXPECT_NE(all.find(GetParam().inStderr), std::string::npos) << all;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "cmpres8.dat"));
}

const FailureCase kFailureCases[] = {
    {"NoDocument", "", "no document given"},
    {"TwoDocuments", "doc.abc doc.abc", "only one document"},
    {"UnknownOption", "doc.abc --fast", "unknown option --fast"},
    {"MissingFile", "nothing.abc", "nothing.abc: cannot open"},
    {"BrokenJson", "bad.abc", "bad.abc: not valid JSON"},
    {"MissingOutputFolder", "doc.abc --out-dir nowhere", "cannot create nowhere/cmpres.bak"},
};

INSTANTIATE_TEST_SUITE_P(Calls, LumtoolFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lum::test
