#include "editor/link/link_texts.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::link {
namespace {

TEST(LinkTexts, AHeldLineSaysWhatItsNumberIs) {
    TransferSnapshot s;
    s.portOpen = true;
    s.sent = 20565;
    s.total = 542593;
    s.stalled = true;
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
    EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
    EXPECT_NE(text.find("не завершившихся вовремя: 3."), std::string::npos) << text;
    EXPECT_NE(text.find(c.advice), std::string::npos) << text;
}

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
