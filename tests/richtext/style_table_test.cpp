/*
 * Checks how a table of text styles is searched, converted and extended. Each test starts from a
 * table that holds the normal style, calls functions that may append to it in place, and compares
 * the returned indices with the entries now in the table. Several expectations rest on the normal
 * style being red text on no background.
 */
#include "editor/richtext/style_table.h"

#include <gtest/gtest.h>

namespace lum::richtext {
namespace {

using document::Document;
using image::kBlack;
using image::kNoColour;
using image::kRed;

TextStyle style(std::string font, image::Colour color, image::Colour background) {
    TextStyle s = Document::normalTextStyle();
    s.font = std::move(font);
    s.color = color;
    s.background = background;
    return s;
}

// The text colour is converted before the background, and each step finds or appends its own
// style. From red on none that gives black on none (index 1), then black on red (index 2).
TEST(ColourPair, BlackOnRedAppendsTheStepBetweenAndTheResult) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    const auto result = applyColourPair(table, {0}, kBlack, kRed);
    ASSERT_EQ(table.size(), 3u); // black on none, then black on red
    EXPECT_EQ(table[1].color, kBlack);
    EXPECT_EQ(table[1].background, kNoColour);
    EXPECT_EQ(result, std::vector<int>{2});
    EXPECT_EQ(table[2].color, kBlack);
    EXPECT_EQ(table[2].background, kRed);
    EXPECT_FALSE(table[2].standard);
    EXPECT_EQ(table[2].font, table[0].font);
}

// From index 2, setting the text red gives red on red, appended as index 3. Taking the background
// away then gives red on none, which equals style 0, so 0 is returned while entry 3 stays.
TEST(ColourPair, RedOverBlackOnRedPassesRedOnRedAndKeepsIt) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    const int inverse = applyColourPair(table, {0}, kBlack, kRed).front();
    const std::size_t before = table.size();
    const auto result = applyColourPair(table, {inverse}, kRed, kNoColour);
    EXPECT_EQ(result, std::vector<int>{0}); // back to the normal style
    ASSERT_EQ(table.size(), before + 1);
    EXPECT_EQ(table.back().color, kRed);
    EXPECT_EQ(table.back().background, kRed);
}

TEST(ColourPair, TheSameCombinationTwiceAddsNothing) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    const int first = applyColourPair(table, {0}, kBlack, kRed).front();
    const std::size_t size = table.size();
    EXPECT_EQ(applyColourPair(table, {first}, kBlack, kRed).front(), first);
    // Starting again from style 0 passes through black on none, which the first call already left
    // in the table.
    EXPECT_EQ(applyColourPair(table, {0}, kBlack, kRed).front(), first);
    EXPECT_EQ(table.size(), size);
}

TEST(ColourPair, EachFontIsKept) {
    std::vector<TextStyle> table = {Document::normalTextStyle(), style("Arial", kRed, kNoColour)};
    const auto result = applyColourPair(table, {0, 1, 0}, kBlack, kRed);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], result[2]);
    EXPECT_NE(result[0], result[1]);
    EXPECT_EQ(table[static_cast<std::size_t>(result[0])].font, "Times New Roman");
    EXPECT_EQ(table[static_cast<std::size_t>(result[1])].font, "Arial");
    EXPECT_EQ(table[static_cast<std::size_t>(result[1])].background, kRed);
}

// Index 42 lies outside the one-entry table, so style 0 is converted instead. It is red already,
// so the lookup finds style 0 itself.
TEST(ColourPair, UnknownStyleConvertsAsStyleZero) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    EXPECT_EQ(convertStyle(table, 42, StyleConversion::TextColour, kRed), 0);
    EXPECT_EQ(table.size(), 1u);
}

TEST(FindOrAppend, NameAndStandardFlagDoNotMakeADifferentLook) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    TextStyle same = table[0];
    same.name = "Pasted text";
    same.standard = false;
    EXPECT_EQ(findOrAppendStyle(table, same), 0);
    // Bold does count as part of the look, so this copy gets an entry of its own.
    TextStyle bold = same;
    bold.bold = true;
    EXPECT_EQ(findOrAppendStyle(table, bold), 1);
    EXPECT_FALSE(table[1].standard);
}

TEST(MergeStyles, MapsEveryIncomingStyleFoundOrAppended) {
    std::vector<TextStyle> table = {Document::normalTextStyle()};
    const auto map =
        mergeStyles(table, {style("Arial", kBlack, kRed), Document::normalTextStyle()});
    // The map is indexed by incoming position: incoming 0 was appended as 1, incoming 1 was found
    // as 0.
    EXPECT_EQ(map, (std::vector<int>{1, 0}));
    EXPECT_EQ(table.size(), 2u);
}

} // namespace
} // namespace lum::richtext
