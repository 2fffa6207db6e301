/*
 * Checks that withUsedStylesOnly returns a document whose style table holds just the styles its
 * text and fields use, with the numbers in the items changed to match. The table never ends up
 * empty in these cases, even without text.
 */
#include "editor/richtext/fragment.h"

#include <gtest/gtest.h>

namespace lum::richtext {
namespace {

using namespace document;

TEST(Fragment, KeepsOnlyTheUsedStylesRenumbered) {
    Document doc;
    doc.textStyles.push_back(doc.textStyles[0]);
    doc.textStyles[1].color = image::kBlack;
    doc.textStyles.push_back(doc.textStyles[0]);
    doc.textStyles[2].font = "Arial";
    doc.append(TextItem{"a", 2});
    // The 3 is the marker's selected value, not a style number, so renumbering must leave it
    // alone.
    doc.append(MarkerItem::standard(effectprogram::MarkerKind::Pause, 3));
    doc.append(TextItem{"b", 2});
    const Document out = withUsedStylesOnly(doc);
    ASSERT_EQ(out.textStyles.size(), 1u);
    EXPECT_EQ(out.textStyles[0].font, "Arial");
    EXPECT_EQ(std::get<TextItem>(out.paragraphs[0].items[0]).style, 0);
    EXPECT_EQ(std::get<TextItem>(out.paragraphs[0].items[2]).style, 0);
    EXPECT_EQ(std::get<MarkerItem>(out.paragraphs[0].items[1]).selected, 3);
}

// Styles 1 and 2 are used and 0 is not, so they move down to 0 and 1, and the field's 2 becomes 1.
TEST(Fragment, FieldsKeepTheirStylesRenumberedAsText) {
    Document doc;
    doc.textStyles.push_back(doc.textStyles[0]);
    doc.textStyles[1].color = image::kBlack;
    doc.textStyles.push_back(doc.textStyles[0]);
    doc.textStyles[2].font = "Arial";
    doc.append(TextItem{"a", 1});
    doc.append(FieldItem{"usd", 2});
    const Document out = withUsedStylesOnly(doc);
    ASSERT_EQ(out.textStyles.size(), 2u);
    EXPECT_EQ(std::get<FieldItem>(out.paragraphs[0].items[1]), (FieldItem{"usd", 1}));
    EXPECT_EQ(out.textStyles[1].font, "Arial");
}

// The expected style is the normal one, not the document's own style 0, which is recoloured here.
TEST(Fragment, WithoutTextHoldsTheNormalStyle) {
    Document doc;
    doc.textStyles[0].color = image::kBlack;
    doc.append(BreakItem{});
    const Document out = withUsedStylesOnly(doc);
    ASSERT_EQ(out.textStyles.size(), 1u);
    EXPECT_EQ(out.textStyles[0], Document::normalTextStyle());
}

TEST(Fragment, StyleNumbersOutsideTheTableReadAsStyleZero) {
    Document doc;
    doc.textStyles.push_back(doc.textStyles[0]);
    doc.textStyles[1].font = "Arial";
    // The table has two styles, so 7 is outside it and the text takes style 0.
    doc.append(TextItem{"a", 7});
    const Document out = withUsedStylesOnly(doc);
    ASSERT_EQ(out.textStyles.size(), 1u);
    EXPECT_EQ(out.textStyles[0].font, "Times New Roman");
}

} // namespace
} // namespace lum::richtext
