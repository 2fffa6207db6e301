/*
 * Checks how shownName() turns a file name or path into text fit for display. Rows give the
 * written name, a length limit and the exact result: invisible direction marks, line breaks and
 * malformed bytes become visible signs, and a long path loses part of its middle. A separate test
 * cuts a very long name to the menu's limit.
 */
#include "common/messages/shown_name.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::messages {
namespace {

std::string repeat(const std::string& letter, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += letter;
    return s;
}

struct Shown {
    // The limit counts characters, not bytes: forty two-byte letters fit a length of 40 unchanged.
    std::string name;
    std::string written;
    std::size_t length;
    std::string shown;
};
LUM_TEST_NAMED_ROWS(Shown)

class ShownName : public testing::TestWithParam<Shown> {};

TEST_P(ShownName, KeepsEveryCharacterVisibleAndInOrder) {
    EXPECT_EQ(shownName(GetParam().written, GetParam().length), GetParam().shown);
}

// The long path adds up to exactly 40: 11 characters of "/home/user/", 2 of x, 1 for the ellipsis,
// 14 of x and 12 of "/message.abc". The malformed row splits its literal after \xFF because the
// hex escape would otherwise take in the following b.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownName,
    testing::Values(
        Shown{"an ordinary path stays", "/home/u/сообщение.abc", 80, "/home/u/сообщение.abc"},
        Shown{"a right-to-left override shows as its code", "/home/u/Привет\u202Ecba.abc", 80,
              "/home/u/Привет[U+202E]cba.abc"},
        Shown{"an isolate and a mark show as their codes", "a\u2067b\u200Fc", 80,
              "a[U+2067]b[U+200F]c"},
        Shown{"a line break shows as its picture", "/a\nb", 80, "/a\u240Ab"},
        Shown{"malformed UTF-8 shows as the replacement character",
              "/a\xFF"
              "b",
              80, "/a\uFFFDb"},
        Shown{"a long path keeps its beginning and its file's name",
              "/home/user/" + std::string(200, 'x') + "/message.abc", 40,
              "/home/user/xx…" + std::string(14, 'x') + "/message.abc"},
        Shown{"a name of exactly the length stays whole", repeat("я", 40), 40, repeat("я", 40)}),
    test::caseName);

TEST(ShownName, AHugeNameIsCutToTheLengthInCharacters) {
    const std::string shown = shownName(repeat("ж", 200000), kMenuNameLength);
    // Two bytes a letter, three for "…".
    EXPECT_EQ(shown.size(), (kMenuNameLength - 1) * 2 + 3);
    EXPECT_NE(shown.find("…"), std::string::npos);
}

} // namespace
} // namespace lum::messages
