/*
 * Runs the lumtool compile command in a temporary folder and checks its exit code, its error
 * output and the two files it writes, cmpres8.dat and cmpres.bak. Exit 0 means a clean document, 1
 * an error found in the document, with the program still written, and 2 a call, file or lack of
 * memory that stops the command. The fixture wraps items into a JSON document and reads the
 * program back as hex bytes; the parameterised suites derive from it and add their own rows. Each
 * test has its own folder, so no output carries over to the next.
 */
#include "tests/lumtool/run_tool.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lum::test {
namespace {

namespace fs = std::filesystem;

// Splits at newlines. A final newline adds no empty entry, so "a\nb\n" and "a\nb" both give a and
// b, while an empty line in between is kept. Empty input gives an empty list.
std::vector<std::string> errLines(const std::string& err) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < err.size()) {
        const auto nl = err.find('\n', at);
        // Without another newline nl is npos and the length becomes huge; substr() cuts it at the
        // end of the string, and the next line then ends the loop.
        out.push_back(err.substr(at, nl - at));
        at = nl == std::string::npos ? err.size() : nl + 1;
    }
    return out;
}

class LumtoolCompile : public ::testing::Test {
protected:
    ToolRun lumtool(const std::string& args) { return runLumtool("compile " + args, dir.path()); }
    // The items go in as raw JSON, separated by commas. An empty string gives one paragraph
    // without items, which is still a valid document.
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

// A terminal has no Esc to stop the check with, so the line does not offer one.
constexpr const char* kStart = "Проверка исходного текста.";
constexpr const char* kEffect = R"({"type": "marker", "class": "TEffectComboBox", "selected": 1})";
constexpr const char* kText = R"({"type": "text", "text": "Hi"})";

TEST_F(LumtoolCompile, CleanDocumentExitsZeroIntoTheCurrentFolder) {
    document(std::string(kEffect) + "," + kText);
    const ToolRun r = lumtool("doc.abc");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(errLines(r.err), std::vector<std::string>{kStart});
    // 48 69 is "Hi" in ASCII.
    EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
    EXPECT_TRUE(fs::exists(dir.path() / "cmpres.bak"));
}

TEST_F(LumtoolCompile, DocumentErrorExitsOneWithItemAndLogLine) {
    document(std::string(kEffect) + "," + kText +
             R"(, {"type": "picture", "format": "gif", "data": ""})");
    const ToolRun r = lumtool("doc.abc --out-dir .");
    EXPECT_EQ(r.exitCode, 1);
    const auto err = errLines(r.err);
    ASSERT_EQ(err.size(), 3u);
    // Items count from 0: the marker is 0, the text 1 and the picture 2. The first line of the
    // output is the start message.
    EXPECT_EQ(err[1], "item 2");
    // rfind() with position 0 can match only at the very start, so this asks whether the line
    // begins with the text and leaves the rest of it open.
    EXPECT_EQ(err[2].rfind("[Ошибка] Тип изображения не поддерживается.", 0), 0u);
    // The same bytes as for the clean document: the refused picture adds nothing and does not keep
    // the program from being written.
    EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
}

TEST_F(LumtoolCompile, CalibrationComesFromSensorIniInTheOutputFolder) {
    document("");
    fs::create_directory(dir.path() / "out");
    writeFile(dir.path() / "out" / "sensor.ini", "[sensor]\r\n1=300\r\n2=7\r\n");
    EXPECT_EQ(lumtool("doc.abc --out-dir out").exitCode, 0);
    // Only the low byte of a value goes into the program: 300 is 0x12C and becomes 2C.
    EXPECT_EQ(program("out"), "02 01 03 2C 07");
    // The file is only read. Neither the 300 nor the line endings may be rewritten.
    EXPECT_EQ(readFile(dir.path() / "out" / "sensor.ini"), "[sensor]\r\n1=300\r\n2=7\r\n");
}

struct CalibrationCase {
    std::string options;
    std::string program;
};

class LumtoolCalibration : public LumtoolCompile,
                           public ::testing::WithParamInterface<Named<CalibrationCase>> {};

// The file offers 5 and 6, and an option replaces only its own value, so a byte that stays 05 or
// 06 came from the file.
TEST_P(LumtoolCalibration, OptionsAreTakenAsTheyStand) {
    document("");
    writeFile(dir.path() / "sensor.ini", "[sensor]\n1=5\n2=6\n");
    EXPECT_EQ(lumtool("doc.abc " + GetParam().value.options).exitCode, 0);
    EXPECT_EQ(program(), GetParam().value.program);
}

// Values are reduced to a byte and never refused: -1 gives FF, 300 gives 2C, and an empty or
// non-numeric text gives 00. What follows an option is its value even if it looks like an option,
// so -h and --help count here as text that is no number.
INSTANTIATE_TEST_SUITE_P(
    Options, LumtoolCalibration,
    ::testing::Values(Named<CalibrationCase>{"FromTheFile", {"", "02 01 03 05 06"}},
                      Named<CalibrationCase>{"MinusOne", {"--pressure -1", "02 01 03 FF 06"}},
                      Named<CalibrationCase>{"MinusOneAfterEquals",
                                             {"--pressure=-1 --humidity 300", "02 01 03 FF 2C"}},
                      Named<CalibrationCase>{"Empty", {"--pressure ''", "02 01 03 00 06"}},
                      Named<CalibrationCase>{"NotANumber", {"--humidity x", "02 01 03 05 00"}},
                      Named<CalibrationCase>{
                          "LooksLikeHelp", {"--pressure -h --humidity --help", "02 01 03 00 00"}}),
    caseName);

struct FailureCase {
    std::string args;
    std::string inStderr;
};

class LumtoolFailure : public LumtoolCompile,
                       public ::testing::WithParamInterface<Named<FailureCase>> {};

// Each row finds the same three things in the folder: a broken document, a folder with a
// document's name and a good document. The arguments alone choose the failure.
TEST_P(LumtoolFailure, ExitsTwoAndWritesNothing) {
    writeFile(dir.path() / "bad.abc", "{\"format\": \"lumcraft8-source\", ");
    fs::create_directory(dir.path() / "folder.abc");
    document("");
    const ToolRun r = lumtool(GetParam().value.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().value.inStderr), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "cmpres8.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "cmpres.bak"));
}

// /dev/zero never comes to an end, so it has to be refused by its kind before anything is read
// from it.
INSTANTIATE_TEST_SUITE_P(
    Calls, LumtoolFailure,
    ::testing::Values(
        Named<FailureCase>{"NoDocument", {"", "no document given"}},
        Named<FailureCase>{"TwoDocuments", {"doc.abc doc.abc", "only one document"}},
        Named<FailureCase>{"UnknownOption", {"doc.abc --fast", "unknown option --fast"}},
        Named<FailureCase>{"MissingFile", {"nothing.abc", "nothing.abc: cannot open"}},
        Named<FailureCase>{"FolderAsDocument", {"folder.abc", "folder.abc: is a folder"}},
        Named<FailureCase>{"DeviceAsDocument", {"/dev/zero", "not a regular file"}},
        Named<FailureCase>{"BrokenJson", {"bad.abc", "bad.abc: not valid JSON"}},
        Named<FailureCase>{"MissingOutputFolder",
                           {"doc.abc --out-dir nowhere", "cannot create nowhere/cmpres.bak"}},
        Named<FailureCase>{"EmptyOutputFolderName",
                           {"doc.abc --out-dir ''", "--out-dir needs a folder name"}}),
    caseName);

// Something other than a regular file planted under an output's name: the
// check refuses it, writes through nothing, and leaves the other output (and
// the planted thing's target) as they were.
struct Planted {
    std::string name; // cmpres8.dat or cmpres.bak
    // Gets the path of the output to replace and a file that must survive; the makers that need no
    // target ignore the second.
    std::function<void(const fs::path& where, const fs::path& victim)> plant;
    std::string inStderr;
};

class LumtoolPlantedOutput : public LumtoolCompile,
                             public ::testing::WithParamInterface<Named<Planted>> {};

TEST_P(LumtoolPlantedOutput, IsRefusedAndNothingIsWritten) {
    const Planted& c = GetParam().value;
    document(std::string(kEffect) + "," + kText);
    fs::create_directory(dir.path() / "out");
    const fs::path victim = dir.path() / "victim.txt";
    writeFile(victim, "precious");
    // The output that is not planted gets known content, so that any change to it shows.
    for (const char* other : {"cmpres8.dat", "cmpres.bak"}) {
        if (c.name != other)
            writeFile(dir.path() / "out" / other, "last check's output");
    }
    c.plant(dir.path() / "out" / c.name, victim);

    const ToolRun r = lumtool("doc.abc --out-dir out");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot create out/" + c.name + ": " + c.inStderr), std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(victim), "precious");
    // The rows plant now one output and now the other, so a command that emptied the first before
    // it looked at the second would fail in one of them.
    for (const char* other : {"cmpres8.dat", "cmpres.bak"}) {
        if (c.name != other) {
            EXPECT_EQ(readFile(dir.path() / "out" / other), "last check's output") << other;
        }
    }
}

// create_symlink() takes the target first and the new link second, the reverse of the parameters
// here.
void link(const fs::path& where, const fs::path& victim) {
    fs::create_symlink(victim, where);
}
// The target does not exist. Opening such a link for writing with permission to create would make
// the file at the far end.
void danglingLink(const fs::path& where, const fs::path& victim) {
    fs::create_symlink(victim.parent_path() / "created-by-the-check", where);
}
// Opening a pipe for writing waits until someone reads from it, so a command that simply opened
// its output would hang here instead of failing.
void fifo(const fs::path& where, const fs::path&) {
    ::mkfifo(where.c_str(), 0600);
}
void folder(const fs::path& where, const fs::path&) {
    fs::create_directory(where);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, LumtoolPlantedOutput,
    ::testing::Values(
        Named<Planted>{"program_is_a_link", {"cmpres8.dat", link, "is a symbolic link"}},
        Named<Planted>{"listing_is_a_link", {"cmpres.bak", link, "is a symbolic link"}},
        Named<Planted>{"program_is_a_dangling_link",
                       {"cmpres8.dat", danglingLink, "is a symbolic link"}},
        Named<Planted>{"program_is_a_fifo", {"cmpres8.dat", fifo, "not a regular file"}},
        Named<Planted>{"program_is_a_folder", {"cmpres8.dat", folder, "Is a directory"}},
        Named<Planted>{"listing_is_a_folder", {"cmpres.bak", folder, "Is a directory"}}),
    caseName);

TEST_F(LumtoolCompile, DanglingLinkCreatesNothingAtItsTarget) {
    document(std::string(kEffect) + "," + kText);
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "cmpres8.dat");
    EXPECT_EQ(lumtool("doc.abc").exitCode, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

// Another check (an editor's, here the test's own lock) holds the program:
// compile says that it waits, writes nothing meanwhile, and writes its
// program once the other lets the folder go.
TEST_F(LumtoolCompile, WaitsForAnotherCheckWritingIntoTheSameFolder) {
    document(std::string(kEffect) + "," + kText);
    writeFile(dir.path() / "cmpres8.dat", "the other check's program");
    // O_CLOEXEC matters: the lock belongs to the open file, and a child started by popen() that
    // inherited the descriptor would keep the lock after this test closes it. The tool would then
    // wait for itself.
    const int other = ::open((dir.path() / "cmpres8.dat").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // LOCK_NB makes the test fail at once if the lock is taken, where it would otherwise hang.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The order of the redirections counts: the error output is joined to the pipe first, and only
    // then does the standard output go to /dev/null. The pipe thus carries the error output alone.
    const std::string command = "cd '" + dir.path().string() +
                                "' && '" LUMTOOL_PATH
                                "' compile doc.abc </dev/null 2>&1 >/dev/null";
    FILE* tool = ::popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    char line[512] = {};
    std::string said;
    // Stops at the waiting message, since the tool says no more while the lock is held and another
    // read would block. If the tool ends without that message, fgets() returns null and the check
    // below fails.
    while (said.find("waiting") == std::string::npos && std::fgets(line, sizeof line, tool))
        said += line;
    EXPECT_NE(said.find("waiting for another check writing into "), std::string::npos) << said;
    EXPECT_EQ(readFile(dir.path() / "cmpres8.dat"), "the other check's program");
    ::close(other);
    // With the lock released the tool can go on. Reading to the end of the pipe waits for it to
    // finish writing, and pclose() then collects its exit status.
    while (std::fgets(line, sizeof line, tool))
        said += line;
    const int status = ::pclose(tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
}

constexpr const char* kUsdField = R"({"type": "field", "name": "usd"})";

TEST_F(LumtoolCompile, FieldsTakeTheirValuesFromTheDataFile) {
    document(std::string(kEffect) + "," + kText + "," + kUsdField);
    writeFile(dir.path() / "values.json", R"({"usd": "92,5€✓"})");
    const ToolRun r = lumtool("doc.abc --data values.json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The value follows the text directly: 39 32 2C 35 is "92,5" and 88 is the euro sign in
    // Windows-1251. That code page has no check mark, which becomes 3F, a question mark.
    EXPECT_EQ(program(), "02 01 00 01 48 69 39 32 2C 35 88 3F 00 03 00 00");
}

TEST_F(LumtoolCompile, AFieldWithNoValueExitsOneNamingTheFieldAndItsItem) {
    document(std::string(kEffect) + "," + kText + "," + kUsdField);
    writeFile(dir.path() / "values.json", R"({"eur": "99,10"})");
    // A data file without the field and no data file at all must end the same way.
    for (const std::string args : {"doc.abc --data values.json", "doc.abc"}) {
        const ToolRun r = lumtool(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        const auto err = errLines(r.err);
        ASSERT_EQ(err.size(), 3u) << r.err;
        EXPECT_EQ(err[1], "item 2");
        EXPECT_EQ(err[2], "[Ошибка] Нет значения поля usd. См. выделенное.");
        // The field leaves no bytes behind, and the text before it is still written.
        EXPECT_EQ(program(), "02 01 00 01 48 69 00 03 00 00");
    }
}

struct DataCase {
    std::function<void(const fs::path& dir)> make; // makes data.json
    std::string inStderr;
};

class LumtoolBadData : public LumtoolCompile,
                       public ::testing::WithParamInterface<Named<DataCase>> {};

TEST_P(LumtoolBadData, ExitsTwoNamingTheFileAndTheReason) {
    document(std::string(kEffect) + "," + kUsdField);
    // Runs before the tool, with the test's folder. The row for a missing file makes nothing.
    GetParam().value.make(dir.path());
    const ToolRun r = lumtool("doc.abc --data data.json");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("lumtool compile: data.json: " + GetParam().value.inStderr),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "cmpres8.dat"));
}

void dataFile(const fs::path& d, const std::string& text) {
    writeFile(d / "data.json", text);
}

// The raw string for the control character keeps the backslash and the t as two characters, so the
// JSON itself is valid and the tab appears only once it is parsed. The pipe and the link to
// /dev/zero have to be refused by kind, since reading either might never end.
INSTANTIATE_TEST_SUITE_P(
    Files, LumtoolBadData,
    ::testing::Values(
        Named<DataCase>{"Missing", {[](const fs::path&) {}, "not found"}},
        Named<DataCase>{"Fifo",
                        {[](const fs::path& d) { ::mkfifo((d / "data.json").c_str(), 0600); },
                         "not a regular file"}},
        Named<DataCase>{
            "LinkToDevZero",
            {[](const fs::path& d) { fs::create_symlink("/dev/zero", d / "data.json"); },
             "not a regular file"}},
        Named<DataCase>{"FiftyMegabytes",
                        {[](const fs::path& d) {
                             dataFile(d, "{}");
                             // Growing the file this way adds zero bytes without writing them, so
                             // the case stays quick. The limit is 1024 * 1024 = 1048576 bytes.
                             fs::resize_file(d / "data.json", 50u * 1024 * 1024);
                         },
                         "larger than 1048576 bytes"}},
        Named<DataCase>{"NotJson", {[](const fs::path& d) { dataFile(d, "{"); }, "not valid JSON"}},
        Named<DataCase>{"BadName",
                        {[](const fs::path& d) { dataFile(d, R"({"USD": "1"})"); },
                         "\"USD\" is not a field name"}},
        Named<DataCase>{"ValueTooLong",
                        {[](const fs::path& d) {
                             // 1001 characters, one more than a value may have.
                             dataFile(d, R"({"usd": ")" + std::string(1001, '1') + "\"}");
                         },
                         "\"usd\": longer than 1000 characters"}},
        Named<DataCase>{"ControlCharacter",
                        {[](const fs::path& d) { dataFile(d, R"({"usd": "9\t2"})"); },
                         "\"usd\": holds a control character"}}),
    caseName);

TEST_F(LumtoolCompile, AnEmptyDataFileNameIsAWrongCall) {
    document("");
    const ToolRun r = lumtool("doc.abc --data ''");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--data needs a file name"), std::string::npos) << r.err;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUM_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The question to __has_feature stands in an #if of its own, because a preprocessor that does not
// know it could not read it as part of the condition above.
#define LUM_UNDER_SANITIZER 1
#endif
#endif

// A document within the limits that still needs more memory than the
// process may have: a message and exit 2, never an abort.
TEST_F(LumtoolCompile, OutOfMemoryExitsTwoWithAMessage) {
#ifdef LUM_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#else
    // Four million empty strings take only about 12 MB as text, three bytes each with the comma.
    // Parsed, each becomes a value of its own, and the limit of 200000 KB leaves about 51 bytes
    // for each, with the program itself still to be paid for.
    std::string items = R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [], "x": [)";
    for (int i = 0; i < 4'000'000; ++i)
        items += i ? ",\"\"" : "\"\"";
    items += "]}";
    writeFile(dir.path() / "big.abc", items);
    const ToolRun r = runLumtool("compile big.abc", dir.path(), "ulimit -v 200000;");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("lumtool compile: out of memory"), std::string::npos) << r.err;
#endif
}

} // namespace
} // namespace lum::test
