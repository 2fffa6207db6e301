/*
 * Renders a fixed date and time through renderInfo for several types and compares the characters
 * with the expected text. The return value tells how many characters of the buffer count as the
 * text.
 */
#include "emulator/fonts/fonts.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct InfoCase {
    const char* name;
    int type;
    std::string drawn;
};
LUM_TEST_NAMED_ROWS(InfoCase)

class InfoTexts : public testing::TestWithParam<InfoCase> {};

TEST_P(InfoTexts, At090507On3April2011) {
    // Day 3 and month 4 differ, so swapped fields show, and the single digits test the zero
    // padding.
    const lum::fonts::LocalTime now{2011, 4, 3, 9, 5, 7};
    lum::fonts::InfoText out{};
    const int n = lum::fonts::renderInfo(static_cast<std::uint8_t>(GetParam().type), now, out);
    EXPECT_EQ(std::string(out.begin(), out.begin() + n), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Types, InfoTexts,
    testing::Values(InfoCase{"TimeShort", 0, "09:05"}, InfoCase{"Time", 1, "09:05:07"},
                    InfoCase{"DateUs", 2, "04/03/2011"}, InfoCase{"DateDashed", 3, "03-04-2011"},
                    InfoCase{"DateIso", 4, "2011-04-03"}, InfoCase{"UnknownType", 7, "******"},
                    InfoCase{"HighestType", 255, "******"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoTexts, ShortTimeStillWritesSeconds) {
    lum::fonts::InfoText out{};
    lum::fonts::renderInfo(0, {2011, 4, 3, 9, 5, 7}, out);
    // Type 0 counts only the 5 characters of "09:05", yet the buffer holds all 8.
    EXPECT_EQ(std::string(out.begin(), out.begin() + 8), "09:05:07");
}

TEST(InfoTexts, FullTimeInBoldFillsDefaultDisplay) {
    lum::fonts::InfoText out{};
    // 8 characters of 8 columns make 64.
    EXPECT_EQ(lum::fonts::renderInfo(1, {2011, 4, 3, 9, 5, 7}, out) * lum::fonts::fontWidth(0), 64);
}

} // namespace
