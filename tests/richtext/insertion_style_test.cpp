/*
 * Checks which text style new text gets at the caret. The function under test sees the paragraph
 * only through a callback that gives the style of a place, or nothing for a marker or picture. The
 * nearest text before the caret decides, then the nearest after it, then the standard style.
 */
#include "editor/richtext/insertion_style.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

namespace lum::richtext {
namespace {

// A paragraph drawn as text: a digit is a text character of that style, 'M'
// a marker, 'P' a picture, '|' the caret.
struct StyleCase {
    std::string name;
    std::string paragraph;
    int style;
};
LUM_TEST_NAMED_ROWS(StyleCase)

class InsertionStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(InsertionStyle, FollowsTheTextTheCaretStandsIn) {
    std::string chars = GetParam().paragraph;
    const std::size_t caret = chars.find('|');
    ASSERT_NE(caret, std::string::npos);
    // With the bar removed, its old index is the number of characters before the caret: "0M|1"
    // gives caret 2 of 3.
    chars.erase(caret, 1);
    const int style = insertionStyle(caret, chars.size(), [&](std::size_t i) -> std::optional<int> {
        // at() throws outside the paragraph, so a lookup past either end fails the test.
        const char c = chars.at(i);
        if (c >= '0' && c <= '9')
            return c - '0';
        return std::nullopt;
    });
    EXPECT_EQ(style, GetParam().style);
}

INSTANTIATE_TEST_SUITE_P(
    Places, InsertionStyle,
    ::testing::Values(StyleCase{"AfterText", "000|111", 0},
                      StyleCase{"AfterOtherText", "111|000", 1},
                      StyleCase{"AtTheParagraphEnd", "0011|", 1},
                      StyleCase{"AfterAMarkerTheTextBeforeIt", "1M|", 1},
                      StyleCase{"AfterAMarkerAndAPictureTheTextBeforeThem", "1MP|0", 1},
                      StyleCase{"AfterAMarkerBetweenTwoStyles", "0M|1", 0},
                      StyleCase{"AtTheParagraphStartTheTextAfterIt", "|1M0", 1},
                      StyleCase{"AtTheStartBeforeAMarkerTheTextAfterIt", "|MP1", 1},
                      StyleCase{"AfterObjectsOnlyTheTextAfterIt", "MM|2", 2},
                      StyleCase{"ObjectsWithoutTextTheStandardStyle", "M|P", kStandardTextStyle},
                      StyleCase{"EmptyParagraphTheStandardStyle", "|", kStandardTextStyle}),
    lum::test::caseName);

// Every place counts as text here, so one question must be enough, however long the paragraph is.
TEST(InsertionStyleLookup, LooksNoFurtherThanTheNearestText) {
    std::size_t asked = 0;
    const int style = insertionStyle(1000, 1'000'000, [&](std::size_t) -> std::optional<int> {
        ++asked;
        return 3;
    });
    EXPECT_EQ(style, 3);
    EXPECT_EQ(asked, 1u);
}

} // namespace
} // namespace lum::richtext
