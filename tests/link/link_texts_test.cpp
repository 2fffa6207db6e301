/*
 * Checks the Russian wording of the link's messages: why a program file could not be read, the
 * progress line of a held transfer, and the notice about writes that did not finish in time. No
 * port or file is touched; a test fills in plain values, calls a function of `texts` and compares
 * the string, whole or by its parts.
 */
#include "editor/link/link_texts.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace lum::link {
namespace {

struct UnreadableCase {
    const char* name;
    ProgramFile::Status status;
    // May be 0, as in the pipe row; the words then have to come from the status alone.
    int error;
    const char* cause;
};
LUM_TEST_NAMED_ROWS(UnreadableCase)

class UnreadableProgramText : public testing::TestWithParam<UnreadableCase> {};

// The cause is the windows' words for the errno, never the system's English.
TEST_P(UnreadableProgramText, SaysTheCauseInRussian) {
    ProgramFile file;
    file.status = GetParam().status;
    file.errorNumber = GetParam().error;
    // Must not show up in the message; the comparison of the whole string would catch it.
    file.error = "the system's English";
    EXPECT_EQ(texts::UnreadableProgram("/d/cmpres8.dat", file),
              std::string("Не удалось прочитать результат проверки исходного текста "
                          "/d/cmpres8.dat: ") +
                  GetParam().cause + ".");
}

// The two NotAFile rows differ in errno alone: EISDIR gives the folder wording, 0 the general one.
// ENOTSUP shows the phrase used for an error that has no wording of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableProgramText,
    testing::Values(
        UnreadableCase{"folder", ProgramFile::Status::NotAFile, EISDIR, "это папка, а не файл"},
        UnreadableCase{"pipe", ProgramFile::Status::NotAFile, 0, "это не обычный файл"},
        UnreadableCase{"no permission", ProgramFile::Status::Failed, EACCES, "нет прав на чтение"},
        UnreadableCase{"failing disk", ProgramFile::Status::Failed, EIO, "сбой диска"},
        UnreadableCase{"error without words of its own", ProgramFile::Status::Failed, ENOTSUP,
                       "ошибка чтения"}),
    test::caseName);

TEST(LinkTexts, AHeldLineSaysWhatItsNumberIs) {
    TransferSnapshot s;
    s.portOpen = true;
    s.sent = 20565;
    s.total = 542593;
    s.stalled = true;
    // The total is set, yet a stalled line tells only the bytes sent, with their unit.
    EXPECT_EQ(texts::Progress(s), "Линия стоит! 20565 байт");
}

struct HeldWritesCase {
    const char* name;
    bool program;
    bool stopped;
    const char* opening; // the message's first sentence
    const char* advice;  // what it asks the user to do
};
LUM_TEST_NAMED_ROWS(HeldWritesCase)

class HeldWrites : public testing::TestWithParam<HeldWritesCase> {};

// A transfer stopped with Стоп says it was stopped, not that it ended.
TEST_P(HeldWrites, SayHowTheTransferEnded) {
    const HeldWritesCase& c = GetParam();
    const std::string text = texts::TimedOutWrites(3, c.program, c.stopped);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
    EXPECT_NE(text.find("не завершившихся вовремя: 3."), std::string::npos) << text;
    EXPECT_NE(text.find(c.advice), std::string::npos) << text;
}

// `stopped` selects the opening and `program` the advice, independently of each other; the four
// rows are all the combinations.
INSTANTIATE_TEST_SUITE_P(
    Transfers, HeldWrites,
    testing::Values(HeldWritesCase{"UploadEnded", true, false,
                                   "Передача окончена, но линия задерживала", "Повторите загрузку"},
                    HeldWritesCase{"UploadStopped", true, true,
                                   "Передача остановлена. Пока она шла, линия задерживала",
                                   "Повторите загрузку"},
                    HeldWritesCase{"ClockEnded", false, false,
                                   "Передача окончена, но линия задерживала",
                                   "Повторите установку часов"},
                    HeldWritesCase{"ClockStopped", false, true,
                                   "Передача остановлена. Пока она шла, линия задерживала",
                                   "Повторите установку часов"}),
    test::caseName);

} // namespace
} // namespace lum::link
