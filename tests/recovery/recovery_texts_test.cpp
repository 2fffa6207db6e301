// What the editor says about recovery copies.
#include "editor/recovery/recovery_texts.h"
#include "tests/recovery/fake_document.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

// Puts each entry into a text item of style 0. newParagraph is called only between entries, so
// three entries make two calls, and an empty list gives a document without text items.
document::Document textDocument(const std::vector<std::string>& paragraphs) {
    document::Document doc;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            doc.newParagraph(0);
        doc.append(document::TextItem{paragraphs[i], 0});
    }
    return doc;
}

struct WordsCase {
    std::string name;
    std::vector<std::string> paragraphs;
    std::string words;
};
LUM_TEST_NAMED_ROWS(WordsCase)

class FirstWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(FirstWordsTest, TellTheDocumentApart) {
    EXPECT_EQ(firstWords(textDocument(GetParam().paragraphs)), GetParam().words);
}

// The length is 40 characters, not bytes. The long text has 38 up to and including "в", and the
// next word would bring it to 46, so it ends there and " …" is added. The 60 letters without a
// space have no word end to cut at, so 40 of them stay. In the third case the empty paragraph
// between the two others must not leave a second space.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstWordsTest,
    ::testing::Values(WordsCase{"no text", {}, ""},
                      WordsCase{"a short text stays whole", {"Скидки до 50 %"}, "Скидки до 50 %"},
                      WordsCase{"paragraphs and runs of spaces become one space",
                                {"  Скидки\t до", "", "50 %  "},
                                "Скидки до 50 %"},
                      WordsCase{"a long text is cut after a whole word",
                                {"Скидки до 50 % на всё, что вы видите в витрине"},
                                "Скидки до 50 % на всё, что вы видите в …"},
                      WordsCase{"a word longer than the length is cut in it",
                                {std::string(60, 'x')},
                                std::string(40, 'x') + " …"},
                      WordsCase{
                          "a direction control stays visible", {"abc\u202Edef"}, "abc[U+202E]def"}),
    lum::test::caseName);

// A copy without a path is called «Unnamed» and told apart by its first words in brackets; one
// with a path but no words gets no brackets. The time stands between name and size and depends on
// the clock, so for the unnamed copy only the start and the end of the text are compared.
TEST(RecoveryTexts, ACopyIsToldByItsNameFirstWordsTimeAndSize) {
    const OrphanCopy unnamed{"1-a", {}, std::chrono::system_clock::now(), 1536, "Скидки до 50 % …"};
    const std::string text = orphanText(unnamed);
    EXPECT_TRUE(text.starts_with("«Unnamed» (Скидки до 50 % …), ")) << text;
    EXPECT_TRUE(text.ends_with(", 1,5 КБ")) << text;
    const OrphanCopy named{"1-b", "/home/u/a.abc", {}, 10, ""};
    EXPECT_TRUE(orphanText(named).starts_with("«/home/u/a.abc», ")) << orphanText(named);
}

// U+202E makes the characters after it show from right to left, so the name has to carry it as a
// readable code instead. For the name of 200000 letters the bound of 400 bytes covers the whole
// text, with time and size.
TEST(RecoveryTexts, AStrangeNameIsShownCutAndInOrder) {
    const OrphanCopy reversed{"1-a", "/home/u/Привет\u202Ecba.abc", {}, 10, ""};
    EXPECT_TRUE(orphanText(reversed).starts_with("«/home/u/Привет[U+202E]cba.abc»"));
    const OrphanCopy huge{"1-b", "/home/u/" + std::string(200000, 'x'), {}, 10, ""};
    EXPECT_LT(orphanText(huge).size(), 400u);
}

struct SizeCase {
    std::string name;
    std::uintmax_t bytes;
    std::string text;
};
LUM_TEST_NAMED_ROWS(SizeCase)

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, ReadsInTheLargestWholeUnit) {
    EXPECT_EQ(sizeText(GetParam().bytes), GetParam().text);
}

// Units go up by 1024: 1536 / 1024 = 1.5. Bytes are written as a whole number, the larger units
// with one digit after a decimal comma.
INSTANTIATE_TEST_SUITE_P(Cases, SizeTextTest,
                         ::testing::Values(SizeCase{"bytes", 512, "512 Б"},
                                           SizeCase{"kilobytes", 1536, "1,5 КБ"},
                                           SizeCase{"megabytes", 2 * 1024 * 1024, "2,0 МБ"}),
                         lum::test::caseName);

// The windows' words only: no English system text after a Russian sentence.
bool hasLatinOutside(const std::string& text, const std::string& path) {
    // Takes out the first place where the path stands, since a path may well hold Latin letters.
    // If the text does not contain the path as given, nothing is taken out and any Latin letter in
    // it counts.
    std::string rest = text;
    if (const std::size_t at = rest.find(path); at != std::string::npos)
        rest.erase(at, path.size());
    // In UTF-8 the bytes of a Cyrillic letter all lie outside ASCII, so looking at single bytes
    // cannot mistake one for a Latin letter.
    for (char c : rest)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

struct CauseCase {
    std::string name;
    RecoveryError error;
    std::string cause;
};
LUM_TEST_NAMED_ROWS(CauseCase)

class FailureCauseTest : public ::testing::TestWithParam<CauseCase> {};

// Only the cause is compared word for word. The two longer messages are searched for Latin
// letters, which would show that a system text or an untranslated word got into them.
TEST_P(FailureCauseTest, IsSaidInRussian) {
    const RecoveryError& e = GetParam().error;
    EXPECT_EQ(failureCause(e), GetParam().cause);
    EXPECT_FALSE(hasLatinOutside(unavailableText(e), e.file().string())) << unavailableText(e);
    EXPECT_FALSE(hasLatinOutside(copyFailedText(e), e.file().string())) << copyFailedText(e);
}

// ENOSPC and EACCES each have words of their own; EPROTO has none and must fall back to the
// general "ошибка записи" rather than the system's English text. The rows without an error number
// get their cause from the kind of problem alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureCauseTest,
    ::testing::Values(
        CauseCase{"a folder of others",
                  {RecoveryProblem::FolderNotPrivate, "/d/recovery"},
                  "папка «/d/recovery» принадлежит не этому пользователю или открыта для "
                  "других пользователей."},
        CauseCase{"a full disk",
                  {RecoveryProblem::CannotWrite, "/d/recovery/1-a.abc", ENOSPC},
                  "не удалось записать файл «/d/recovery/1-a.abc»: диск заполнен."},
        CauseCase{"an error without words of its own",
                  {RecoveryProblem::CannotWrite, "/d/recovery/1-a.abc", EPROTO},
                  "не удалось записать файл «/d/recovery/1-a.abc»: ошибка записи."},
        CauseCase{"a folder that cannot be made",
                  {RecoveryProblem::CannotMakeFolder, "/d/recovery", EACCES},
                  "не удалось создать папку «/d/recovery»: нет прав на запись."},
        CauseCase{"a link at a copy's place",
                  {RecoveryProblem::NotAPlainFile, "/d/recovery/1-a.name"},
                  "не удалось записать файл «/d/recovery/1-a.name»: на его месте стоит ссылка "
                  "или не обычный файл."}),
    lum::test::caseName);

} // namespace
} // namespace lum::recovery
