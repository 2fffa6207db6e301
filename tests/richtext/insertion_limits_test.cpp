/*
 * Checks the message shown when something cannot be inserted because the document would pass one
 * of its bounds. Each bound has its own wording with its limit, and all share one reason.
 */
#include "editor/richtext/insertion_limits.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::richtext {
namespace {

using document::DocumentBound;

struct RefusalCase {
    std::string name;
    DocumentBound bound;
    std::string says; // a part of the text
};
LUM_TEST_NAMED_ROWS(RefusalCase)

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheBoundAndWhyItMatters) {
    const std::string text = refusalText(GetParam().bound);
    // The search compares bytes, so the digits of a limit must be grouped with the same spaces as
    // in the table.
    EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
    // Whatever the bound, the user is also told that the document could not be opened again.
    EXPECT_NE(text.find("нельзя было бы открыть"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, Refusals,
    ::testing::Values(
        RefusalCase{"PictureTooLarge", DocumentBound::PicturePixels,
                    "Рисунок не вставлен: в нём больше 16 777 216 точек"},
        RefusalCase{"ShownTooLarge", DocumentBound::DisplaySize,
                    "показан шире или выше 16 777 216 точек"},
        RefusalCase{"TooManyPixels", DocumentBound::Pixels,
                    "в рисунках документа было бы больше 67 108 864 точек"},
        RefusalCase{"FileTooLarge", DocumentBound::FileSize, "файл документа был бы больше 64 МБ"},
        RefusalCase{"TooManyValues", DocumentBound::Values, "было бы больше 4 325 376 значений"}),
    test::caseName);

} // namespace
} // namespace lum::richtext
