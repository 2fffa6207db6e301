/*
 * Checks which pictograms a query finds and in what order. searchPictograms returns positions in
 * the gallery, which the test turns into Russian names and compares with the row's list, so a
 * wrong order fails like a wrong match. Case and ё are folded before comparing, and foldForSearch
 * is tested for that on its own.
 */
#include "editor/imageeditor/pictogram_search.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

// The order here is part of the expectations, because equally good matches keep it. "елка" starts
// a word in "Ёлка" but also sits inside "Стрелка", which lets one query test both ranks.
const std::vector<Pictogram> kGallery{
    {"arrow.bmp", "Стрелка вправо", "Arrow right", {"стрелка", "arrow", "вправо"}},
    {"cup.bmp", "Чашка кофе", "Coffee cup", {"напитки", "drink"}},
    {"tree.bmp", "Ёлка", "Fir tree", {"ёлка", "новый год", "tree"}},
    {"wifi.bmp", "Wi-Fi", "Wi-Fi", {"интернет", "wireless"}},
    {"double.bmp", "Двойная стрелка влево", "Double arrow left", {"стрелка", "влево"}},
};

struct QueryCase {
    std::string name;
    std::string query;
    std::vector<std::string> found; // their Russian names, in the order shown
};
LUM_TEST_NAMED_ROWS(QueryCase)

class PictogramSearch : public testing::TestWithParam<QueryCase> {};

TEST_P(PictogramSearch, FindsEveryWordWordStartsFirst) {
    std::vector<std::string> found;
    for (const auto at : searchPictograms(kGallery, GetParam().query))
        found.push_back(kGallery[at].russianName);
    EXPECT_EQ(found, GetParam().found);
}

const std::vector<std::string> kAll{"Стрелка вправо", "Чашка кофе", "Ёлка", "Wi-Fi",
                                    "Двойная стрелка влево"};
const std::vector<std::string> kTreeThenArrows{"Ёлка", "Стрелка вправо", "Двойная стрелка влево"};

// For "в", "вправо" and "влево" start with it, so both arrows come first in gallery order; "Ёлка"
// stands between them in the gallery but has it only inside "новый" and goes last. Each word of a
// query must match somewhere, in whichever field: "кофе drink" joins a name and a tag, while "кофе
// tea" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Queries, PictogramSearch,
    testing::Values(
        QueryCase{"empty query shows all in order", "", kAll},
        QueryCase{"blanks only", "  \t ", kAll},
        QueryCase{"е finds ё, a word start before words that hold it", "елка", kTreeThenArrows},
        QueryCase{"ё typed finds the same", "ёлка", kTreeThenArrows},
        QueryCase{"Russian capitals", "ЕЛКА", kTreeThenArrows},
        QueryCase{"English word any case", "COFFEE", {"Чашка кофе"}},
        QueryCase{"start of a later word of the name", "вле", {"Двойная стрелка влево"}},
        QueryCase{"after a hyphen a word starts", "fi", {"Ёлка", "Wi-Fi"}},
        QueryCase{"a tag of two words", "год", {"Ёлка"}},
        QueryCase{"two words from different fields", "кофе drink", {"Чашка кофе"}},
        QueryCase{"one word only inside a word ranks the pictogram after",
                  "стрелка раво",
                  {"Стрелка вправо"}},
        QueryCase{"a later word start comes before an earlier word holding it",
                  "в",
                  {"Стрелка вправо", "Двойная стрелка влево", "Ёлка"}},
        QueryCase{"one word missing", "кофе tea", {}}, QueryCase{"not there at all", "звезда", {}}),
    test::caseName);

TEST(PictogramSearch, FoldsLatinAndCyrillicCapitalsAndReadsYoAsYe) {
    // Only ё becomes е. The letter with a grave accent is lowered but stays distinct.
    EXPECT_EQ(foldForSearch("ЁЖИК Ещё ABC ѐ Ѐ"), "ежик еще abc ѐ ѐ");
}

} // namespace
} // namespace lum::imageeditor
