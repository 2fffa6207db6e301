/*
 * Checks that characters the sign would take as codes are dropped from entered text, both from a
 * plain UTF-8 string and from the text items of a document fragment. In these cases 0x00 to 0x03
 * and 0x1D to 0x1F go, while 0x04, tab and 0x1C stay.
 */
#include "editor/richtext/entered_text.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::richtext {
namespace {

using namespace document;

struct EnteredCase {
    std::string name;
    std::string pasted; // UTF-8
    std::string kept;
};
LUM_TEST_NAMED_ROWS(EnteredCase)

class EnteredText : public ::testing::TestWithParam<EnteredCase> {};

TEST_P(EnteredText, LeavesOutWhatTheSignTakesAsCodes) {
    EXPECT_EQ(withoutCodeCharacters(GetParam().pasted), GetParam().kept);
}

// The length 3 keeps the NUL from ending the string early. Literals are split after an escape
// because a following "a" or "b" would be read as another hex digit. The last case holds U+0100
// and U+0103, whose low bytes are 00 and 03: only whole characters may be compared.
INSTANTIATE_TEST_SUITE_P(Texts, EnteredText,
                         ::testing::Values(EnteredCase{"Nul", std::string("a\0b", 3), "ab"},
                                           EnteredCase{"FirstFourCodes",
                                                       "\x01"
                                                       "a\x02\x03",
                                                       "a"},
                                           EnteredCase{"SettingCodes",
                                                       "\x1D\x1E\x1F"
                                                       "b",
                                                       "b"},
                                           EnteredCase{"OtherControlsAndCyrillicStay",
                                                       "\x04\t\x1C Да", "\x04\t\x1C Да"},
                                           EnteredCase{"CharactersWhoseLowByteIsACode",
                                                       "\xC4\x80\xC4\x83", "\xC4\x80\xC4\x83"}),
                         lum::test::caseName);

// Four items become three: the second held nothing but a code and goes, so the break moves from
// place 2 to 1.
TEST(EnteredFragment, TextItemsLoseTheCodesAndEmptiedOnesGo) {
    Document fragment;
    fragment.append(TextItem{"a\x03", 0});
    fragment.append(TextItem{"\x1F", 0});
    fragment.append(BreakItem{});
    fragment.append(TextItem{"", 0});
    dropCodeCharacters(fragment);
    const auto& items = fragment.paragraphs.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<TextItem>(items[0]).text, "a");
    EXPECT_TRUE(std::holds_alternative<BreakItem>(items[1]));
    EXPECT_EQ(std::get<TextItem>(items[2]).text, "") << "an item empty before is left alone";
}

} // namespace
} // namespace lum::richtext
