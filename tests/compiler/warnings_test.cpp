/*
 * Compiles small documents built in memory and checks how two kinds of doubtful input are
 * reported: control characters in texts and programs too large for the sign. The tests share
 * checkIn, which runs the compiler against a RecordingHost rooted in a temporary folder and reads
 * the program back from there. The host's log is then searched by line prefix. Doubtful input is
 * warned of but still compiled, so the expected outcome stays Completed.
 */
#include "editor/compiler/check_texts.h"
#include "editor/compiler/compiler.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

using compiler::CheckOutcome;

struct Checked {
    compiler::CheckResult result;
    std::string program;
};

// dir must be the folder the host was built on, since the program is read back from there once the
// check has ended.
Checked checkIn(const TempDir& dir, RecordingHost& host, const Document& doc) {
    const document::DocumentItems items(doc);
    compiler::Compiler c(host);
    Checked out{c.start(items), {}};
    out.program = readFile(dir.path() / "cmpres8.dat");
    return out;
}

std::size_t linesStartingWith(const std::vector<std::string>& log, std::string_view start) {
    return static_cast<std::size_t>(std::count_if(
        log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

constexpr std::string_view kWarning = "[Предупреждение]";
constexpr std::string_view kError = "[Ошибка]";

// A text holding a character the sign reads as a record code.
struct ControlCase {
    std::string name;
    std::string text;
    bool warned;
};
LUM_TEST_NAMED_ROWS(ControlCase)

class ControlCharacters : public ::testing::TestWithParam<ControlCase> {};

// The program is what it always was (stored documents and other tools rely
// on it); the log says which item holds them, and the check succeeds.
TEST_P(ControlCharacters, CompileAsBeforeWithAWarningNamingTheItem) {
    const ControlCase& c = GetParam();
    TempDir dir;
    RecordingHost host(dir.path());
    DocBuilder b;
    b.effect(1).text("ok").effect(2).text(c.text);
    const Checked checked = checkIn(dir, host, b.doc);
    EXPECT_EQ(checked.result.outcome, CheckOutcome::Completed);
    // Both literals hold zero bytes, so their lengths, 9 and 4, are given; built from the pointer
    // alone, each string would end at its first zero.
    EXPECT_EQ(checked.program, std::string("\x02\x01\x00\x01ok\x00\x00\x02", 9) + c.text +
                                   std::string("\x00\x03\x00\x00", 4));
    EXPECT_EQ(linesStartingWith(host.log, kError), 0u);
    // An ASSERT, because log.back() below needs a log that is not empty.
    ASSERT_EQ(linesStartingWith(host.log, kWarning), c.warned ? 1u : 0u);
    if (c.warned) {
        // Items count from 0: effect, "ok", effect, and then the text under test as number 3.
        EXPECT_NE(host.log.back().find("элемента 3 (\""), std::string::npos) << host.log.back();
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "short"), 0)
            << "the warning stays in sight";
    }
}

// Nul gives its length to keep what follows the zero byte. EndOfText is split in two because b is
// a hex digit, and "\x03b" would be read as one escape. A tab is below the space too, yet it must
// pass without a warning.
INSTANTIATE_TEST_SUITE_P(Texts, ControlCharacters,
                         ::testing::Values(ControlCase{"Nul", std::string("a\0b", 3), true},
                                           ControlCase{"EndOfText",
                                                       "a\x03"
                                                       "b",
                                                       true},
                                           ControlCase{"FontCode", "\x1D", true},
                                           ControlCase{"PauseCode", "ab\x1F", true},
                                           ControlCase{"TabIsNoCode", "a\tb", false},
                                           ControlCase{"SpaceIsNoCode", " ", false}),
                         lum::test::caseName);

TEST(ControlCharactersInManyItems, AreListedUpToALimit) {
    TempDir dir;
    RecordingHost host(dir.path());
    DocBuilder b;
    b.effect(1);
    // Five items past the limit: the log may hold the limit's number of lines and one closing line
    // for the rest, hence the limit plus one below.
    for (std::size_t i = 0; i < compiler::kMaxControlCharacterLines + 5; ++i)
        b.text("\x01");
    EXPECT_EQ(checkIn(dir, host, b.doc).result.outcome, CheckOutcome::Completed);
    EXPECT_EQ(linesStartingWith(host.log, kWarning), compiler::kMaxControlCharacterLines + 1);
    EXPECT_EQ(host.log.back(), compiler::kMoreControlCharactersLine);
}

// The sign holds 540672 bytes: the lead-in, the record around the text, the
// end marker and the two calibration bytes are 8 of them.
struct SizeCase {
    std::string name;
    std::size_t textLength;
    bool warned;
};
LUM_TEST_NAMED_ROWS(SizeCase)

class ProgramSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ProgramSize, LargerThanTheSignHoldsIsWarnedOf) {
    const SizeCase& c = GetParam();
    TempDir dir;
    RecordingHost host(dir.path());
    DocBuilder b;
    // x is no control character, so a warning here can come from the size alone.
    b.effect(1).text(std::string(c.textLength, 'x'));
    const Checked checked = checkIn(dir, host, b.doc);
    EXPECT_EQ(checked.result.outcome, CheckOutcome::Completed);
    EXPECT_EQ(checked.program.size(), c.textLength + 8);
    EXPECT_EQ(linesStartingWith(host.log, kError), 0u);
    ASSERT_EQ(linesStartingWith(host.log, kWarning), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_NE(host.log.back().find(std::to_string(c.textLength + 8) + " байт"),
                  std::string::npos)
            << host.log.back();
        EXPECT_EQ(host.calls.back(), "tall") << "the warning stays in sight";
    }
}

// 540664 + 8 = 540672 fills the sign exactly and stays silent. 540665 + 8 = 540673 is one byte too
// many, and the warning has to give 540673, the size of the program and not of the text.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramSize,
                         ::testing::Values(SizeCase{"ExactlyTheSignsMemory", 540664, false},
                                           SizeCase{"OneByteMore", 540665, true}),
                         lum::test::caseName);

} // namespace
} // namespace lum::test
