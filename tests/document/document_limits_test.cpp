/*
 * Holds a document's measure to the limits that the loader applies. A measure is five numbers in a
 * fixed order (file bytes, values, pixels in all, largest picture, largest display side), and the
 * brace lists below depend on that order. One test measures a real document; the bounds are then
 * tried with plain numbers, so no huge document has to be built.
 */
#include "editor/document/document_limits.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::document {
namespace {

TEST(DocumentMeasure, IsTakenOnTheSavedTextAndThePicturesPixels) {
    Document doc;
    doc.newParagraph();
    doc.append(TextItem{"Да", 0});
    doc.append(PictureItem::fromBitmap(image::Bitmap(8, 2)));
    PictureItem shown = PictureItem::fromBitmap(image::Bitmap(3, 3));
    // The display size differs from the 3 by 3 bitmap: the picture adds 9 to the pixels, while its
    // height of 90 counts for the display side.
    shown.displayWidth = 30;
    shown.displayHeight = 90;
    doc.append(shown);
    const std::string text = serializeDocument(doc);
    const DocumentMeasure m = measureDocument(doc);
    EXPECT_EQ(m.fileBytes, text.size());
    EXPECT_EQ(m.values, countJsonValues(text, kMaxDocumentValues).values);
    EXPECT_EQ(m.pixels, 16u + 9u);
    EXPECT_EQ(m.largestPicture, 16u);
    EXPECT_EQ(m.largestDisplaySide, 90u);
}

TEST(DocumentMeasure, OfTwoDocumentsAddsUpAndKeepsTheLargestPicture) {
    const DocumentMeasure sum =
        DocumentMeasure{10, 20, 30, 25, 7} + DocumentMeasure{1, 2, 3, 3, 40};
    EXPECT_EQ(sum.fileBytes, 11u);
    EXPECT_EQ(sum.values, 22u);
    EXPECT_EQ(sum.pixels, 33u);
    // The first three numbers add up, but the last two keep the larger one: max(25, 3) is 25 and
    // max(7, 40) is 40.
    EXPECT_EQ(sum.largestPicture, 25u);
    EXPECT_EQ(sum.largestDisplaySide, 40u);
}

TEST(JsonValueCount, CountsWhatTheLoaderCountsAndStopsPastTheLimit) {
    // The object, two strings, the array and its three numbers.
    EXPECT_EQ(countJsonValues(R"({"a": "b", "c": [1, 2, 3]})", 100).values, 6u);
    // Five zeros and their array make six values, but counting ends at the fourth, the first one
    // past the limit of 3.
    const JsonValueCount stopped = countJsonValues("[0, 0, 0, 0, 0]", 3);
    EXPECT_TRUE(stopped.tooMany);
    EXPECT_EQ(stopped.values, 4u);
    EXPECT_TRUE(countJsonValues("[1, ", 100).error.has_value());
}

struct BoundCase {
    std::string name;
    DocumentMeasure measure;
    std::optional<DocumentBound> passed;
};
LUM_TEST_NAMED_ROWS(BoundCase)

class Bounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(Bounds, AreTheLoadersAndTheFirstPassedIsNamed) {
    EXPECT_EQ(boundPassed(GetParam().measure), GetParam().passed);
}

constexpr std::uint64_t kAllPixels = kMaxDocumentPixels;
constexpr std::uint64_t kPicture = image::kMaxPixels;

// A measure exactly at the bounds passes; each other row exceeds its bound by 1. Rows with four
// numbers leave the display side at its default. One picture's pixels count in the total too, so
// the row with the oversized picture raises both numbers.
INSTANTIATE_TEST_SUITE_P(
    Documents, Bounds,
    ::testing::Values(
        BoundCase{"AtEveryBound",
                  {kMaxDocumentFileSize, kMaxDocumentValues, kAllPixels, kPicture, kMaxDisplaySide},
                  std::nullopt},
        BoundCase{"OneByteTooMany", {kMaxDocumentFileSize + 1, 1, 0, 0}, DocumentBound::FileSize},
        BoundCase{"OneValueTooMany", {1, kMaxDocumentValues + 1, 0, 0}, DocumentBound::Values},
        BoundCase{"OnePixelTooManyInAll", {1, 1, kAllPixels + 1, kPicture}, DocumentBound::Pixels},
        BoundCase{"APictureOnePixelTooLarge",
                  {1, 1, kPicture + 1, kPicture + 1},
                  DocumentBound::PicturePixels},
        BoundCase{"APictureShownOnePixelTooWide",
                  {1, 1, 1, 1, kMaxDisplaySide + 1},
                  DocumentBound::DisplaySize}),
    test::caseName);

} // namespace
} // namespace lum::document
