/*
 * Checks that text passes through a replaceable translator and that numbered marks are filled in.
 */
#include "common/language/translation.h"

#include <gtest/gtest.h>

namespace lum::language {
namespace {

TEST(Translation, WithoutTranslatorTextStaysAsWritten) {
    EXPECT_EQ(translatedText("Context", "нет такой папки"), "нет такой папки");
}

TEST(Translation, InstalledTranslatorGetsContextAndText) {
    setTranslator(
        [](const char* context, const char* text) { return std::string(context) + "/" + text; });
    EXPECT_EQ(LUM_TR("Context", "текст"), "Context/текст");
    // The translator is shared by the whole process, so an empty one is put back; otherwise later
    // tests would get "Context/" before their text.
    setTranslator({});
    EXPECT_EQ(translatedText("Context", "текст"), "текст");
}

TEST(Translation, FilledReplacesEachNumberOnce) {
    EXPECT_EQ(filled("%2 и %1, %1", {"a", "b"}), "b и a, a");
    // A value's own marks are not filled again; unknown numbers stay.
    EXPECT_EQ(filled("%1 %2 %3 %", {"%2", "x"}), "%2 x %3 %");
}

} // namespace
} // namespace lum::language
