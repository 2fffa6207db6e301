/*
 * Checks which interface language is chosen from a set of environment variables. Each row carries
 * its own map of variables, and the test passes interfaceLanguage a lookup into that map, so the
 * real environment of the machine plays no part. The rows together fix the order in which the
 * variables are asked and what makes one of them count as unset.
 */
#include "common/language/interface_language.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace lum::language {
namespace {

using Variables = std::map<std::string, std::string>;

struct LanguageCase {
    std::string name;
    Variables environment;
    Language expected;
};
LUM_TEST_NAMED_ROWS(LanguageCase)

class InterfaceLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguageTest, ChoosesTheWindowsLanguage) {
    const Variables& environment = GetParam().environment;
    const Language chosen =
        interfaceLanguage([&environment](const char* name) -> std::optional<std::string_view> {
            const auto found = environment.find(name);
            // A missing variable gives no value at all, while one set to "" is handed over as an
            // empty string; the rows need both cases.
            if (found == environment.end())
                return std::nullopt;
            // The view points into the map of the test parameter, which outlives the call.
            return std::string_view(found->second);
        });
    EXPECT_EQ(chosen, GetParam().expected);
}

constexpr Language ru = Language::Russian;
constexpr Language en = Language::English;

// LUMCRAFT8_LANG is asked first, then LANGUAGE, LC_ALL, LC_MESSAGES and LANG. In "de:ru:en" the
// entry de is passed over and ru decides, but "de:fr" ends in English without asking LANG. "::"
// holds no entry, so LANG is asked. C and POSIX give Russian and also end the search: LC_ALL=C
// wins over a French LC_MESSAGES.
INSTANTIATE_TEST_SUITE_P(
    Table, InterfaceLanguageTest,
    ::testing::Values(
        LanguageCase{"NothingSet", {}, ru},
        LanguageCase{
            "AllEmpty", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}}, ru},
        LanguageCase{"RussianLang", {{"LANG", "ru_RU.UTF-8"}}, ru},
        LanguageCase{"BareRussian", {{"LANG", "ru"}}, ru},
        LanguageCase{"RussianWithModifier", {{"LANG", "ru_UA@latin"}}, ru},
        LanguageCase{"UpperCaseRussian", {{"LANG", "RU_RU"}}, ru},
        LanguageCase{"EnglishLang", {{"LANG", "en_GB.UTF-8"}}, en},
        LanguageCase{"GermanLang", {{"LANG", "de_DE.UTF-8"}}, en},
        LanguageCase{"CLocale", {{"LANG", "C"}}, ru},
        LanguageCase{"CUtf8Locale", {{"LANG", "C.UTF-8"}}, ru},
        LanguageCase{"PosixLocale", {{"LANG", "POSIX"}}, ru},
        LanguageCase{"RussianPrefixOnlyIsNotRussian", {{"LANG", "rue_UA"}}, en},
        LanguageCase{"LcAllBeforeLang", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, en},
        LanguageCase{
            "LcMessagesBeforeLang", {{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ru},
        LanguageCase{
            "LcAllBeforeLcMessages", {{"LC_ALL", "C"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, ru},
        LanguageCase{"EmptyLcAllIsSkipped", {{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, en},
        LanguageCase{"LanguageBeforeLcAll", {{"LANGUAGE", "en"}, {"LC_ALL", "ru_RU.UTF-8"}}, en},
        LanguageCase{"LanguageListFirstOursDecides", {{"LANGUAGE", "de:ru:en"}}, ru},
        LanguageCase{"LanguageListEnglishFirst", {{"LANGUAGE", "en_GB:ru"}}, en},
        LanguageCase{
            "LanguageListOfOthersIsEnglish", {{"LANGUAGE", "de:fr"}, {"LANG", "ru_RU.UTF-8"}}, en},
        LanguageCase{"LanguageListEmptyEntriesSkipped", {{"LANGUAGE", "::ru"}}, ru},
        LanguageCase{"LanguageOfOnlyColonsIsUnset", {{"LANGUAGE", "::"}, {"LANG", "de_DE"}}, en},
        LanguageCase{"OverrideRussian", {{"LUMCRAFT8_LANG", "ru"}, {"LANG", "en_US.UTF-8"}}, ru},
        LanguageCase{"OverrideEnglish", {{"LUMCRAFT8_LANG", "en"}, {"LANGUAGE", "ru"}}, en},
        LanguageCase{
            "OverrideOfAnotherValueIsIgnored", {{"LUMCRAFT8_LANG", "de"}, {"LANG", "ru_RU"}}, ru},
        LanguageCase{"EmptyOverrideIsIgnored", {{"LUMCRAFT8_LANG", ""}, {"LANG", "en_US"}}, en}),
    test::caseName);

} // namespace
} // namespace lum::language
