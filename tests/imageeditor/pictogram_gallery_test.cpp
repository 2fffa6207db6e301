/*
 * Checks which pictograms a folder yields and how the ones left out are explained. galleryWith
 * writes a good picture, a second file and an index naming both, then reads the folder back; the
 * parameter rows vary the second file's bytes. A bad picture costs only its own entry, while an
 * index that can't be read throws. The last tests turn lists of left-out pictograms into the
 * status text.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/pictogram_gallery.h"
#include "tests/support/crafted_pictograms.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using testing::HasSubstr;

std::string bmp(int width, int height) {
    const auto bytes = image::encodeBmp4(image::Bitmap(width, height, image::kRed));
    return std::string(bytes.begin(), bytes.end());
}

// A gallery of two: "Точка", one column wide, and "Проба" in `file`, whose
// bytes are `bytes` (no file when empty).
PictogramGallery galleryWith(const test::TempDir& dir, const std::string& file,
                             const std::string& bytes) {
    // The good picture is listed first in the index, so it is entry 0 whatever becomes of the
    // second file, which is entry 1 when accepted.
    test::writeFile(dir.path() / "dot.bmp", bmp(1, 8));
    if (!bytes.empty())
        test::writeFile(dir.path() / file, bytes);
    // The index names the second file even if it was not written, which is how empty bytes produce
    // the missing-file case. The closing bar leaves an empty fourth field, meaning no tags.
    test::writeFile(dir.path() / "index.txt",
                    "dot.bmp | Точка | Dot |\n" + file + " | Проба | Trial |\n");
    return readPictogramGallery(dir.path());
}

struct LeftOutCase {
    std::string name;
    std::string bytes;
    std::string reason;
};
LUM_TEST_NAMED_ROWS(LeftOutCase)

class PictogramLeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(PictogramLeftOut, SayingWhyAndKeepingTheRest) {
    test::TempDir dir;
    const auto gallery = galleryWith(dir, "trial.bmp", GetParam().bytes);
    ASSERT_EQ(gallery.pictograms.size(), 1u);
    EXPECT_EQ(gallery.pictograms[0].russianName, "Точка");
    // pictures runs parallel to pictograms: the same position in both belongs to the same entry,
    // so leaving one out must drop it from both.
    EXPECT_EQ(gallery.pictures[0], image::Bitmap(1, 8, image::kRed));
    ASSERT_EQ(gallery.leftOut.size(), 1u);
    EXPECT_EQ(gallery.leftOut[0].pictogram.file, "trial.bmp");
    EXPECT_EQ(gallery.leftOut[0].reason, GetParam().reason);
}

// Follows the width and height in a reason, so a 65-column picture reads "рисунок 65 × 8" and then
// this text. The leading space belongs to the sentence.
const std::string kRule = " точек, а в галерее рисунки в 8 строк шириной не больше 64 точек";

// The rows separate the causes. 2097152 × 8 has a good height and fails by width alone, and 8 × 16
// the other way round. The damaged file is cut to 70 bytes. The last row has 4096 / 8 × 128 =
// 65536 bytes of pixels and is refused for its bulk, so its reason gives no dimensions.
INSTANTIATE_TEST_SUITE_P(
    Files, PictogramLeftOut,
    testing::Values(LeftOutCase{"no such file", "", "нет такого файла"},
                    LeftOutCase{"not a picture", "hello", "это не файл BMP"},
                    LeftOutCase{"damaged", bmp(4, 8).substr(0, 70), "рисунок повреждён"},
                    LeftOutCase{"declares 4096 by 4096 in a few bytes",
                                test::bmpDeclaring(4096, 4096), "рисунок 4096 × 4096" + kRule},
                    LeftOutCase{"declares 2097152 by 8", test::bmpDeclaring(2097152, 8),
                                "рисунок 2097152 × 8" + kRule},
                    LeftOutCase{"declares a negative width", test::bmpDeclaring(-8, 8),
                                "рисунок -8 × 8" + kRule},
                    LeftOutCase{"sixteen rows", bmp(8, 16), "рисунок 8 × 16" + kRule},
                    LeftOutCase{"65 columns", bmp(65, 8), "рисунок 65 × 8" + kRule},
                    LeftOutCase{"larger than any pictogram's file", test::oneBitBmp(4096, 8 * 16),
                                "рисунок слишком велик"}),
    test::caseName);

// Together with the 65-column row above this fixes the limit as inclusive: 64 is shown, 65 is left
// out.
TEST(PictogramGallery, SixtyFourColumnsIsTheWidestShown) {
    test::TempDir dir;
    const auto gallery = galleryWith(dir, "wide.bmp", bmp(64, 8));
    EXPECT_EQ(gallery.pictograms.size(), 2u);
    EXPECT_TRUE(gallery.leftOut.empty());
    EXPECT_EQ(gallery.pictures[1].width(), 64);
}

// The folder is empty, so index.txt is missing. That must throw and not pass for a gallery with no
// pictograms.
TEST(PictogramGallery, AnIndexThatCannotBeReadIsAnError) {
    test::TempDir dir;
    EXPECT_THROW(readPictogramGallery(dir.path()), PictogramIndexError);
}

// A Pictogram starts with the file and then the Russian name, the reverse of this helper's
// arguments.
LeftOutPictogram leftOut(const std::string& name, const std::string& file) {
    return {Pictogram{file, name, "x", {}}, "нет такого файла"};
}

struct StatusCase {
    std::string name;
    std::vector<LeftOutPictogram> leftOut;
    std::string text;
};
LUM_TEST_NAMED_ROWS(StatusCase)

class LeftOutStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(LeftOutStatus, NamesTheFirstFewWithWhy) {
    EXPECT_EQ(leftOutText(GetParam().leftOut), GetParam().text);
}

// At most three entries are named and the remainder is counted: five give three names and "и ещё
// 2". A single entry has its own wording without a count, and an empty list gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Counts, LeftOutStatus,
    testing::Values(
        StatusCase{"none", {}, ""},
        StatusCase{"one",
                   {leftOut("Ёлка", "tree.bmp")},
                   "Не показан рисунок «Ёлка» (tree.bmp): нет такого файла."},
        StatusCase{"three, all named",
                   {leftOut("А", "a.bmp"), leftOut("Б", "b.bmp"), leftOut("В", "c.bmp")},
                   "Не показано рисунков: 3. «А» (a.bmp): нет такого файла; «Б» (b.bmp): нет "
                   "такого файла; «В» (c.bmp): нет такого файла."},
        StatusCase{"five, the rest counted",
                   {leftOut("А", "a.bmp"), leftOut("Б", "b.bmp"), leftOut("В", "c.bmp"),
                    leftOut("Г", "d.bmp"), leftOut("Д", "e.bmp")},
                   "Не показано рисунков: 5. «А» (a.bmp): нет такого файла; «Б» (b.bmp): нет "
                   "такого файла; «В» (c.bmp): нет такого файла; и ещё 2."}),
    test::caseName);

} // namespace
} // namespace lum::imageeditor
