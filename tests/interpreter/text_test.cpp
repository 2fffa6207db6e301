/*
 * Checks how text items turn into columns: characters in two fonts, pictures, settings and clock
 * values. MeasureText asks a Machine for a text's width directly, while the other tests play a
 * program and compare the screen with columns built from the fonts' own glyphs. The clock is
 * fixed, so times and dates can be written out as expected values. Measuring and drawing share the
 * machine's rendered clock text, which shows when one text holds two clock items.
 */
#include "emulator/fonts/fonts.h"
#include "emulator/interpreter/machine.h"
#include "emulator/interpreter/simulated_host.h"
#include "tests/interpreter/player.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

namespace lum::testing {
namespace {

using interpreter::Machine;
using interpreter::SimulatedHost;

// A machine whose program is `text` placed after two filler bytes, read
// position at the text.
struct TextMachine {
    explicit TextMachine(const Bytes& text) {
        Bytes p{0x02, 0x01};
        p.insert(p.end(), text.begin(), text.end());
        p.insert(p.end(), {0x03, 0x00, 0x00});
        host = std::make_unique<SimulatedHost>(SimulatedHost::fixedProgram(p));
        host->fixedTime = fonts::LocalTime{2011, 4, 3, 9, 5, 7};
        m = std::make_unique<Machine>(*host, 64);
        // The first call loads the program, the second moves past the two filler bytes to the
        // text.
        m->seekProgram(0);
        m->seekProgram(2);
    }
    // Declared before the machine built on it: members are destroyed in reverse order, so the host
    // goes last.
    std::unique_ptr<SimulatedHost> host;
    std::unique_ptr<Machine> m;
};

struct Measure {
    const char* name;
    Bytes text;
    std::int64_t width;
};
LUM_TEST_NAMED_ROWS(Measure)

class MeasureText : public ::testing::TestWithParam<Measure> {};

TEST_P(MeasureText, CountsColumnsAndStopsAfterTheClosingZero) {
    TextMachine t(GetParam().text);
    EXPECT_EQ(t.m->measureText(), GetParam().width);
    // The text includes its closing zero, so the position is the byte right after it.
    EXPECT_EQ(t.m->position(), 2 + GetParam().text.size());
    EXPECT_EQ(t.m->state(), interpreter::TextState{}) << "measuring changes no state";
}

// Characters take 8 columns in font 0 and 6 in font 1: the font change gives 6 + 8 = 14, and
// 09:05:07 in font 0 gives 8 * 8 = 64. Arguments and picture columns do not count as text, so 0x41
// after a setting adds no width and a zero column does not close the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, MeasureText,
    ::testing::Values(
        Measure{"Empty", {0x00}, 0}, Measure{"TwoCharacters", {0x41, 0xC1, 0x00}, 12},
        Measure{"FontChangeCountsLocally", {0x41, 0x1D, 0x00, 0x41, 0x00}, 14},
        Measure{"UnknownFontIsFontOne", {0x1D, 0x05, 0x41, 0x00}, 6},
        Measure{"SettingsSkipTheirArgument", {0x01, 0x41, 0x1E, 0x41, 0x1F, 0x41, 0x00}, 0},
        Measure{"PictureSkipsItsColumns", {0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}, 3},
        Measure{"TimeInFontZeroFillsTheDefaultDisplay", {0x1D, 0x00, 0x03, 0x01, 0x00}, 64},
        Measure{"HoursAndMinutes", {0x03, 0x00, 0x00}, 30},
        Measure{"UnknownInfoIsSixAsterisks", {0x03, 0x07, 0x00}, 36}),
    [](const auto& info) { return std::string(info.param.name); });

struct Info {
    const char* name;
    std::uint8_t type;
    std::string text;
};
LUM_TEST_NAMED_ROWS(Info)

class InfoText : public ::testing::TestWithParam<Info> {};

// At 09:05:07 on 3 April 2011, drawn by output effect 0 in font 1.
TEST_P(InfoText, DrawsTheTimeOrDateOfTheClock) {
    Player p(program({output(0, {{0x03, GetParam().type}})}));
    p.play();
    const std::string& text = GetParam().text;
    Bytes expected(64, 0);
    // Output 0 starts at the left edge, and what the text does not reach stays 0. The longest text
    // has 10 characters, 60 of the 64 columns.
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (int c = 0; c < 6; ++c)
            expected[i * 6 + static_cast<std::size_t>(c)] =
                fonts::glyphColumn(1, static_cast<std::uint8_t>(text[i]), c);
    }
    EXPECT_EQ(p.screen(), expected);
    const auto& info = p.engine.machine().infoText();
    EXPECT_EQ(std::string(info.begin(), info.begin() + p.engine.machine().infoLength()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Types, InfoText,
    ::testing::Values(Info{"HoursMinutes", 0, "09:05"}, Info{"HoursMinutesSeconds", 1, "09:05:07"},
                      Info{"MonthDayYear", 2, "04/03/2011"}, Info{"DayMonthYear", 3, "03-04-2011"},
                      Info{"YearMonthDay", 4, "2011-04-03"}, Info{"Unknown", 7, "******"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoText, MeasuredEffectsDrawTheLastRenderedTextForEveryItem) {
    // Measuring renders type 4 (10 characters) then type 0 (5 drawn); both
    // items then draw "09:05", but the text counts 15 characters.
    Player p(program({output(1, {{0x03, 0x04, 0x03, 0x00}})}), 120);
    p.play();
    const Bytes shown = p.screen();
    // Right-aligned by the measured 90 columns: starts at 30, 60 drawn.
    EXPECT_EQ(Bytes(shown.begin(), shown.begin() + 30), Bytes(30, 0));
    // Five characters of 6 columns put the second 09:05 at 30 + 30 = 60. It ends at 90, and the 30
    // columns left blank are what the date was measured to need beyond a time.
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(shown[30 + static_cast<std::size_t>(c)], fonts::glyphColumn(1, '0', c));
        EXPECT_EQ(shown[60 + static_cast<std::size_t>(c)], fonts::glyphColumn(1, '0', c));
    }
    EXPECT_EQ(Bytes(shown.begin() + 90, shown.end()), Bytes(30, 0));
}

TEST(Colour, InvertsCharactersButNotPictures) {
    Player p(program({output(0, {{0x01, 0x01, 0x41}, picture({0x81}), {0x01, 0x00, 0x2D}})}), 24);
    p.play();
    Bytes expected;
    // ~ works on int, so the result is cut back to the 8 bits of a column. The picture comes while
    // inversion is still on, and its 0x81 must stay as it is.
    for (int c = 0; c < 6; ++c)
        expected.push_back(static_cast<std::uint8_t>(~fonts::glyphColumn(1, 0x41, c)));
    expected.push_back(0x81);
    for (int c = 0; c < 6; ++c)
        expected.push_back(fonts::glyphColumn(1, 0x2D, c));
    expected.resize(24, 0);
    EXPECT_EQ(p.screen(), expected);
}

TEST(Font, NumbersOtherThanZeroAndOneDrawWithFontOne) {
    // 0xC8 is neither 0 nor 1, so the second character must have the narrower glyph: 8 + 6 = 14
    // columns, and the last 2 of the 16 stay blank.
    Player p(program({output(0, {{0x1D, 0x00, 0x41, 0x1D, 0xC8, 0x41}})}), 16);
    p.play();
    Bytes expected;
    for (int c = 0; c < 8; ++c)
        expected.push_back(fonts::glyphColumn(0, 0x41, c));
    for (int c = 0; c < 6; ++c)
        expected.push_back(fonts::glyphColumn(1, 0x41, c));
    expected.resize(16, 0);
    EXPECT_EQ(p.screen(), expected);
}

} // namespace
} // namespace lum::testing
