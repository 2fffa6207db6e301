/*
 * Pins down the pictogram index format: what parsePictogramIndex makes of good text and what its
 * errors say about bad text. readPictogramIndex is then checked on a folder, where the message
 * must name the file as well as the cause or line. The last test fixes the order in which gallery
 * folders are tried.
 */
#include "editor/imageeditor/pictogram_folder.h"
#include "editor/imageeditor/pictogram_index.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using testing::HasSubstr;

TEST(PictogramIndex, ReadsNamesAndTagsSkippingCommentsAndEmptyLines) {
    // The two entries differ on purpose: one has blanks around its bars, two tags and a CRLF
    // ending, the other has no blanks and an empty tag field. Neither blanks nor the carriage
    // return may end up in a field.
    const auto pictograms =
        parsePictogramIndex("# the gallery\n"
                            "\n"
                            "cup.bmp | Чашка кофе | Coffee cup | кофе, coffee\r\n"
                            "sale.bmp|СКИДКА|SALE|\n");
    ASSERT_EQ(pictograms.size(), 2u);
    EXPECT_EQ(pictograms[0],
              (Pictogram{"cup.bmp", "Чашка кофе", "Coffee cup", {"кофе", "coffee"}}));
    EXPECT_EQ(pictograms[1], (Pictogram{"sale.bmp", "СКИДКА", "SALE", {}}));
}

struct BadIndex {
    std::string name;
    std::string text;
    // A fragment that the error text must contain, so a row can pin just the cause or just the
    // line number.
    std::string says;
};
LUM_TEST_NAMED_ROWS(BadIndex)

class PictogramIndexRefuses : public testing::TestWithParam<BadIndex> {};

TEST_P(PictogramIndexRefuses, SayingWhereAndWhy) {
    // The message has to be inspected, so the exception is caught by hand. FAIL ends the test if
    // the text is accepted, and an exception of another type escapes the handler and fails it as
    // well.
    try {
        parsePictogramIndex(GetParam().text);
        FAIL() << "accepted";
    } catch (const PictogramIndexError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().says));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PictogramIndexRefuses,
    testing::Values(BadIndex{"nothing in it", "# only a comment\n\n", "нет ни одного"},
                    BadIndex{"three fields", "a.bmp | А | A\n", "строка 1: нужно четыре поля"},
                    BadIndex{"five fields", "\na.bmp | А | A | t | x\n", "строка 2"},
                    BadIndex{"a folder in the name", "../a.bmp | А | A | t\n", "имя файла"},
                    BadIndex{"an absolute name", "/etc/a.bmp | А | A | t\n", "имя файла"},
                    BadIndex{"not a bitmap", "a.png | А | A | t\n", "имя файла"},
                    BadIndex{"a hidden file", ".bmp | А | A | t\n", "имя файла"},
                    BadIndex{"no Russian name", "a.bmp |  | A | t\n", "нет названия"},
                    BadIndex{"a file named twice",
                             "a.bmp | А | A |\nb.bmp | Б | B |\na.bmp | В | C |\n",
                             "строка 3: файл \"a.bmp\" назван второй раз"},
                    BadIndex{"broken UTF-8", "a.bmp | \xD0 | A | t\n", "UTF-8"},
                    BadIndex{"an overlong UTF-8 form", "a.bmp | \xC0\xAF | A | t\n", "UTF-8"},
                    BadIndex{"a zero byte", std::string("a.bmp | \0 | A | t\n", 18), "UTF-8"},
                    BadIndex{"too large", std::string(kMaxIndexBytes + 1, '#'), "слишком велик"}),
    test::caseName);

TEST(PictogramIndex, ReadingAMissingIndexNamesTheFileAndWhyInRussian) {
    test::TempDir dir;
    try {
        readPictogramIndex(dir.path());
        FAIL() << "accepted";
    } catch (const PictogramIndexError& e) {
        EXPECT_THAT(e.what(), HasSubstr("index.txt\": нет такого файла"));
    }
}

TEST(PictogramIndex, ReadingAFaultyIndexNamesTheFileAndTheLine) {
    test::TempDir dir;
    // Three fields where four are needed, so the fault lies in the text and not in reaching the
    // file.
    test::writeFile(dir.path() / "index.txt", "a.bmp | А | A\n");
    try {
        readPictogramIndex(dir.path());
        FAIL() << "accepted";
    } catch (const PictogramIndexError& e) {
        EXPECT_THAT(e.what(), HasSubstr("index.txt\", строка 1"));
    }
}

TEST(PictogramFolder, InstalledShareFolderComesBeforeOneBesideTheProgram) {
    // Comparing whole vectors fixes the order and also rules out further candidates.
    EXPECT_EQ(pictogramFolderCandidates("/usr/bin"),
              (std::vector<std::filesystem::path>{"/usr/share/lumcraft8/pictograms",
                                                  "/usr/bin/pictograms"}));
}

} // namespace
} // namespace lum::imageeditor
