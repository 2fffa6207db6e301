/*
 * Checks the glyphs of fonts 0 and 1 by reading them column by column and comparing the bit
 * patterns. A column is a mask of eight rows in which 0x80 is the top row and 0x01 the bottom one.
 * The helpers build on each other: glyph collects the columns of one code, while blank and rowsLit
 * reduce them to a single answer. Some tests compare exact patterns, others run through the codes
 * and check rules of the drawing, such as blank spacing columns, descenders and stroke width.
 */
#include "emulator/fonts/fonts.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using lum::fonts::fontTable;
using lum::fonts::fontWidth;
using lum::fonts::glyphColumn;

// The columns come from left to right, 8 for font 0 and 6 for font 1. Codes must lie in 0 to 255,
// since the cast would wrap others round to a different glyph.
std::vector<int> glyph(int font, int ch) {
    std::vector<int> cols;
    for (int c = 0; c < fontWidth(font); ++c)
        cols.push_back(glyphColumn(font, static_cast<std::uint8_t>(ch), c));
    return cols;
}

bool blank(int font, int ch) {
    for (int col : glyph(font, ch)) {
        if (col != 0)
            return false;
    }
    return true;
}

// Both ends are included, so range(0x21, 0x7F) contains 0x7F.
std::set<int> range(int from, int to) {
    std::set<int> s;
    for (int ch = from; ch <= to; ++ch)
        s.insert(ch);
    return s;
}

struct TellingRow {
    const char* name;
    int ch;
    // Must list all 8 columns, trailing zeros too, because comparing vectors also compares their
    // lengths; font1 needs 6 in the same way.
    std::vector<int> font0;
    std::vector<int> font1;
};
LUM_TEST_NAMED_ROWS(TellingRow)

class TellingRows : public testing::TestWithParam<TellingRow> {};

// The rows every sign shows identically; other glyphs are our own drawing.
TEST_P(TellingRows, MatchByteForByte) {
    const TellingRow& row = GetParam();
    EXPECT_EQ(glyph(0, row.ch), row.font0);
    EXPECT_EQ(glyph(1, row.ch), row.font1);
}

// The slash shows how to read a row: in font 0 it goes from 0x03, the two bottom rows, in the left
// column to 0xC0, the two top rows, in the fifth, so it rises to the right.
INSTANTIATE_TEST_SUITE_P(
    Fonts, TellingRows,
    testing::Values(TellingRow{"Space", 0x20, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
                    TellingRow{"Asterisk",
                               0x2A,
                               {0x24, 0x18, 0x7E, 0x18, 0x24, 0, 0, 0},
                               {0x00, 0x10, 0x54, 0x38, 0x54, 0x10}},
                    TellingRow{"Hyphen",
                               0x2D,
                               {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0, 0},
                               {0x00, 0x10, 0x10, 0x10, 0x10, 0x10}},
                    TellingRow{"Slash",
                               0x2F,
                               {0x03, 0x0F, 0x3C, 0xF0, 0xC0, 0, 0, 0},
                               {0x00, 0x04, 0x08, 0x10, 0x20, 0x40}},
                    TellingRow{"DigitZero",
                               0x30,
                               {0x7E, 0xFF, 0xC3, 0xC3, 0xC3, 0xFF, 0x7E, 0},
                               {0x00, 0x7C, 0x8A, 0x92, 0xA2, 0x7C}},
                    TellingRow{
                        "Colon", 0x3A, {0x36, 0x36, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0x24, 0, 0}},
                    TellingRow{"LatinA",
                               0x41,
                               {0x7F, 0xFF, 0xD8, 0xD8, 0xD8, 0xFF, 0x7F, 0},
                               {0x00, 0x7E, 0x88, 0x88, 0x88, 0x7E}},
                    TellingRow{"CyrillicBe",
                               0xC1,
                               {0xFF, 0xFF, 0xDB, 0xDB, 0xDB, 0xDF, 0xCE, 0},
                               {0x00, 0xFE, 0xA2, 0xA2, 0xA2, 0x9C}}),
    [](const testing::TestParamInfo<TellingRow>& info) { return std::string(info.param.name); });

TEST(FontTables, WidthsAndUnusedTail) {
    EXPECT_EQ(fontWidth(0), 8);
    EXPECT_EQ(fontWidth(1), 6);
    // Font 1 fills only 256 * 6 glyph bytes; the rest of its block is zero.
    const auto& t = fontTable(1);
    // The glyphs start after one leading byte, so the unused part begins at 1 + 1536 = 1537.
    for (std::size_t i = 1 + 256 * 6; i < t.size(); ++i)
        ASSERT_EQ(t[i], 0) << "byte " << i;
}

TEST(FontTables, UnknownFontNumberDrawsWithFontOne) {
    // Addresses are compared, so an unknown number must give the very same table and not an equal
    // copy.
    EXPECT_EQ(&fontTable(2), &fontTable(1));
    EXPECT_EQ(&fontTable(255), &fontTable(1));
    EXPECT_EQ(&fontTable(-1), &fontTable(1));
}

TEST(FontTables, GlyphsExactlyAtTheirCodePoints) {
    // The sets list the codes that have a drawing, and the loop below checks both ways: a listed
    // code must not be blank and an unlisted one must be. The space, 0x20, is therefore left out.
    std::set<int> font0 = range(0x21, 0x86);
    for (int ch : {0x88, 0x89, 0x8B, 0x8C, 0x9B, 0xA3})
        font0.insert(ch);
    font0.merge(range(0x91, 0x99));
    font0.merge(range(0xA6, 0xB3));
    font0.merge(range(0xB6, 0xFF));
    std::set<int> font1 = range(0x21, 0x7F);
    font1.merge(range(0xB0, 0xFF));

    for (int ch = 0; ch < 256; ++ch) {
        EXPECT_EQ(!blank(0, ch), font0.count(ch) == 1) << "font 0 code " << ch;
        EXPECT_EQ(!blank(1, ch), font1.count(ch) == 1) << "font 1 code " << ch;
    }
}

TEST(FontTables, SolidBlock) {
    EXPECT_EQ(glyph(0, 0x7F), std::vector<int>(8, 0xFF));
    // Even the solid block leaves the first column of font 1 dark, so only font 0 needs an
    // exception for 0x7F in the spacing test.
    EXPECT_EQ(glyph(1, 0x7F), (std::vector<int>{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Letters never touch each other: font 0 keeps its last column dark, font 1
// its first.
TEST(FontTables, SpacingColumnIsBlank) {
    for (int ch = 0; ch < 256; ++ch) {
        if (ch != 0x7F) {
            EXPECT_EQ(glyphColumn(0, static_cast<std::uint8_t>(ch), 7), 0) << "font 0 code " << ch;
        }
        EXPECT_EQ(glyphColumn(1, static_cast<std::uint8_t>(ch), 0), 0) << "font 1 code " << ch;
    }
}

// Joins the columns with OR, which gives the rows lit anywhere in the glyph. The slash of font 1
// has 0x04, 0x08, 0x10, 0x20 and 0x40, together 0x7C, so neither its top nor its bottom row is
// used. A blank glyph gives 0.
int rowsLit(int font, int ch) {
    int rows = 0;
    for (int col : glyph(font, ch))
        rows |= col;
    return rows;
}

TEST(FontTables, FontOneBottomRowOnlyForDescenders) {
    // , g j p q y µ ј Д Ц Щ д р у ф ц щ, and the solid block.
    const std::set<int> descenders = {0x2C, 0x67, 0x6A, 0x70, 0x71, 0x79, 0x7F, 0xB5, 0xBC,
                                      0xC4, 0xD6, 0xD9, 0xE4, 0xF0, 0xF3, 0xF4, 0xF6, 0xF9};
    for (int ch = 0; ch < 256; ++ch)
        EXPECT_EQ((rowsLit(1, ch) & 0x01) != 0, descenders.count(ch) == 1) << "code " << ch;
}

TEST(FontTables, CapitalsSpanTheirRows) {
    std::set<int> capitals = range('A', 'Z');
    capitals.merge(range(0xC0, 0xDF));
    for (int ch : capitals) {
        // Font 0 uses all eight rows; font 1 the top seven (Д Ц Щ descend).
        EXPECT_EQ(rowsLit(0, ch) & 0x81, 0x81) << "font 0 code " << ch;
        // Only the top row is tested for font 1; which codes reach its bottom row is settled by
        // the descender test.
        EXPECT_EQ(rowsLit(1, ch) & 0x80, 0x80) << "font 1 code " << ch;
    }
}

// Bold means two-pixel vertical strokes: the left edge of every capital
// drawn from a skeleton is two columns wide wherever it is lit.
TEST(FontTables, FontZeroStrokesAreTwoColumnsWide) {
    for (int ch : std::vector<int>{'B', 'D', 'E', 'F', 'H', 'K', 'L', 'P', 'R', 'U', 0xC1, 0xC3,
                                   0xCF, 0xDC}) {
        const auto cols = glyph(0, ch);
        // Finds rows lit in the first column but dark in the second. 0xFF beside 0xFF gives 0 and
        // passes, while 0xFF beside 0x7E would give 0x81 and fail.
        EXPECT_EQ(cols[0] & ~cols[1], 0) << "code " << ch;
        // Without this a blank first column would pass the check above.
        EXPECT_NE(cols[0], 0) << "code " << ch;
    }
}

TEST(FontTables, LettersAreDistinct) {
    std::set<int> letters = range('A', 'Z');
    letters.merge(range('a', 'z'));
    letters.merge(range(0xC0, 0xFF));
    for (int font : {0, 1}) {
        // A fresh set for each font, as glyphs need to differ only within their own font; insert
        // reports false for a pattern already there.
        std::set<std::vector<int>> seen;
        for (int ch : letters) {
            // Cyrillic letters that look like Latin ones share their glyphs.
            static const std::set<int> shared = {0xC0, 0xC2, 0xC5, 0xCA, 0xCC, 0xCD,
                                                 0xCE, 0xD0, 0xD1, 0xD2, 0xD5, 0xE0,
                                                 0xE5, 0xEE, 0xF0, 0xF1, 0xF3, 0xF5};
            if (shared.count(ch) == 0) {
                EXPECT_TRUE(seen.insert(glyph(font, ch)).second)
                    << "font " << font << " code " << ch;
            }
        }
    }
}

} // namespace
