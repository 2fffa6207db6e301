/*
 * Checks the conversion between UTF-8 and Windows-1251 both ways, with known pairs, input that
 * cannot be converted and all 256 byte values.
 */
#include "common/encoding/cp1251.h"

#include <gtest/gtest.h>

using namespace lum::encoding;

TEST(Cp1251, EncodesCyrillicAndAsciiOneByteEach) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"ascii", "Hi 12:05", "Hi 12:05"},
        {"Da", "Да", "\xC4\xE0"},
        {"capital A to small ya", "Ая", "\xC0\xFF"},
        {"Yo both cases", "Ёё", "\xA8\xB8"},
        {"numero and euro", "№€", "\xB9\x88"},
        {"Ukrainian i and ghe", "іґ", "\xB3\xB4"},
        {"marker prefix", "В.", "\xC2."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1251(c.utf8), c.bytes) << c.name;
        EXPECT_EQ(cp1251ToUtf8(c.bytes), c.utf8) << c.name;
    }
}

TEST(Cp1251, UnrepresentableAndMalformedBecomeQuestionMark) {
    // β, 中 and 😀 take two, three and four bytes in UTF-8 but give one question mark each; in the
    // malformed inputs below each bad byte gives its own.
    EXPECT_EQ(utf8ToCp1251("a€β中😀b"), "a\x88???b");
    EXPECT_EQ(utf8ToCp1251("\xFF\xC3"), "??");        // stray bytes
    EXPECT_EQ(utf8ToCp1251("\xE0\x80\x80x"), "???x"); // overlong form
    EXPECT_EQ(utf8ToCp1251("\xED\xA0\x80"), "???");   // a surrogate
}

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // This covers 0x98 too, which Windows-1251 leaves unassigned: it must decode to something that
    // encodes back to 0x98.
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}
