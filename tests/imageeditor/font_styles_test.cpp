/*
 * Feeds chosenStyle lists of a family's styles and checks which place in the list it returns. A
 * style named exactly as wanted wins; otherwise the choice goes to an upright style with a weight
 * near normal. No fonts need to be installed, as the lists are written out here.
 */
#include "editor/imageeditor/font_styles.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

// DejaVu Sans as Qt's font database lists it: slanted first, and none of
// its styles told italic.
const std::vector<FontStyle> kDejaVuSans = {{"Oblique", 400, false},
                                            {"Condensed Bold Oblique", 700, false},
                                            {"Bold", 700, false},
                                            {"Condensed Bold", 700, false},
                                            {"ExtraLight", 200, false},
                                            {"Condensed", 400, false},
                                            {"Condensed Oblique", 400, false},
                                            {"Bold Oblique", 700, false},
                                            {"Book", 400, false}};

// The styles in the order they are listed, the name asked for and the name expected back.
struct StyleCase {
    std::string name;
    std::vector<FontStyle> styles;
    std::string wanted;
    std::string chosen;
};
LUM_TEST_NAMED_ROWS(StyleCase)

class ChosenStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(ChosenStyle, IsTheOneAskedForElseTheUprightNormalOne) {
    const auto& c = GetParam();
    // The result is an index into the same list, so the order of the styles matters to the caller.
    EXPECT_EQ(c.styles[chosenStyle(c.styles, c.wanted)].name, c.chosen);
}

// Four DejaVu Sans styles weigh 400 and none is marked italic, so the flags alone cannot tell
// "Book" from "Oblique" or "Condensed"; the names have to decide. In the nearest weight case
// "Light" is 100 away from 400 and "Bold" 300, while "Light Italic" is as near but slanted.
INSTANTIATE_TEST_SUITE_P(
    Families, ChosenStyle,
    testing::Values(
        StyleCase{"plain name wins over condensed of one weight", kDejaVuSans, "", "Book"},
        StyleCase{"style kept when the family has it", kDejaVuSans, "Bold", "Bold"},
        StyleCase{"unknown style falls back to the normal one", kDejaVuSans, "Black", "Book"},
        StyleCase{"italic family only",
                  {{"Italic", 400, true}, {"Bold Italic", 700, true}},
                  "",
                  "Italic"},
        StyleCase{"nearest weight when nothing is normal",
                  {{"Light Italic", 300, true}, {"Bold", 700, false}, {"Light", 300, false}},
                  "",
                  "Light"},
        StyleCase{"one style", {{"Regular", 400, false}}, "Bold", "Regular"}),
    test::caseName);

TEST(ChosenStyle, NoStylesGivesTheFirstPlace) {
    // Zero is no valid index into an empty list, so a caller must check for emptiness before using
    // it.
    EXPECT_EQ(chosenStyle({}, "Bold"), 0u);
}

} // namespace
} // namespace lum::imageeditor
