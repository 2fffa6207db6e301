/*
 * Turns text into eight-row pictures in two ways: directly, by passing drawText's raster to
 * textToRows, and through the text dialog, by setting its widgets and asking for picture(). The
 * direct tests run over several fonts and scripts and check properties such as growth, lit columns
 * and threshold order, not exact pixels, which depend on the installed fonts. The dialog tests
 * check how family, style, smoothing and threshold act on one another. A missing font skips the
 * tests whose fixture looks for it.
 */
#include "editor/imageeditor/window/text_picture_dialog.h"
#include "editor/imageeditor/window/text_raster.h"
#include "tests/support/named_case.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

int litCount(const image::Bitmap& b) {
    int lit = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            lit += b.pixel(x, y) == image::kRed;
    return lit;
}

// Looks at columns from (included) to to (excluded), cut to the picture, so a glyph's span may
// reach past either edge. An empty span gives false.
bool litBetween(const image::Bitmap& b, int from, int to) {
    for (int x = std::max(from, 0); x < std::min(to, b.width()); ++x)
        for (int y = 0; y < b.height(); ++y)
            if (b.pixel(x, y) == image::kRed)
                return true;
    return false;
}

// One font and a sample text; the name labels the case in the test output.
struct FontText {
    std::string name;
    QString family;
    QString style;
    QString text;
};
LUM_TEST_NAMED_ROWS(FontText)

class TextPicture : public testing::TestWithParam<FontText> {
protected:
    void SetUp() override {
        // Qt would quietly put another font in place of a missing one, and the tests would then
        // measure that. Skipping here keeps the test body from running.
        if (!QFontDatabase::families().contains(GetParam().family))
            GTEST_SKIP() << GetParam().family.toStdString()
                         << " is not installed (fonts-dejavu-core, scripts/install-deps.sh)";
        font = QFontDatabase::font(GetParam().family, GetParam().style, 12);
    }
    image::Bitmap make(const QString& text, bool smooth,
                       int threshold = kDefaultTextThreshold) const {
        // The raster is drawn for the same number of capital rows as it is then reduced to; the
        // two arguments must stay equal.
        return textToRows(drawText(text, font, kDefaultCapRows, smooth), kDefaultCapRows,
                          threshold);
    }
    QFont font;
};

TEST_P(TextPicture, IsEightRowsAndGrowsWithTheText) {
    const QString text = GetParam().text;
    for (const bool smooth : {false, true}) {
        int previous = 0;
        // Takes the text's beginnings of 1, 2, 3 characters and so on; a longer beginning may be
        // as wide as the one before, but not narrower. The sample texts hold no surrogate pairs,
        // so left(n) cannot cut a character in two.
        for (int n = 1; n <= text.size(); ++n) {
            const auto picture = make(text.left(n), smooth);
            EXPECT_EQ(picture.height(), 8);
            EXPECT_GE(picture.width(), previous) << n << " characters, smooth " << smooth;
            previous = picture.width();
        }
        // The loop alone would pass if the width never changed, so the whole text must also be
        // wider than its first letter.
        EXPECT_GT(make(text, smooth).width(), make(text.left(1), smooth).width());
        // A loose upper bound against runaway widths: "Sale" may take at most 12 * 4 = 48 columns.
        EXPECT_LE(make(text, smooth).width(), 12 * text.size()) << "about a letter's width each";
    }
}

TEST_P(TextPicture, EveryGlyphLightsSomethingInItsColumns) {
    const QString text = GetParam().text;
    for (const bool smooth : {false, true}) {
        const auto picture = make(text, smooth);
        for (int i = 0; i < text.size(); ++i) {
            // A space has nothing to light, as between the words of "Їжак Ω".
            if (text[i].isSpace())
                continue;
            // Column positions are fractions here. Rounding the start down and the end up counts a
            // column shared by two letters for both, so a glyph spanning 5.4 to 9.2 is looked for
            // in columns 5 to 9.
            const int from =
                static_cast<int>(std::floor(textColumns(text, font, i, kDefaultCapRows, smooth)));
            const int to = static_cast<int>(
                std::ceil(textColumns(text, font, i + 1, kDefaultCapRows, smooth)));
            EXPECT_TRUE(litBetween(picture, from, to))
                << "character " << i << " in columns " << from << ".." << to << ", smooth "
                << smooth;
        }
    }
}

TEST_P(TextPicture, CapitalsTakeTheirRowsAboveTheBaseline) {
    const auto raster = drawText(GetParam().text, font, kDefaultCapRows, false);
    // Without smoothing one raster pixel stands for one sign row, so the font's own pixel drawing
    // reaches the sign without being scaled.
    EXPECT_EQ(raster.capHeight, kDefaultCapRows) << "drawn at the sign's own size";
}

TEST_P(TextPicture, RaisingTheThresholdNeverLightsFewer) {
    // Below any possible count, so the first threshold, which lights nothing, still passes the
    // comparison.
    int previous = -1;
    for (int threshold = 0; threshold <= 256; threshold += 32) {
        const int lit = litCount(make(GetParam().text, true, threshold));
        EXPECT_GE(lit, previous) << threshold;
        previous = lit;
    }
    // The two ends of the range: at 0 no level lies below the threshold, and at 256 even white
    // does. The middle must therefore light strictly fewer than the top, which shows that the
    // threshold has an effect at all.
    EXPECT_EQ(litCount(make(GetParam().text, true, 0)), 0);
    EXPECT_LT(litCount(make(GetParam().text, true, 128)),
              litCount(make(GetParam().text, true, 256)));
}

INSTANTIATE_TEST_SUITE_P(
    DejaVu, TextPicture,
    testing::Values(FontText{"Sans Latin", "DejaVu Sans", "Book", "Sale"},
                    FontText{"Sans Bold Cyrillic", "DejaVu Sans", "Bold", "СКИДКА"},
                    FontText{"Serif Cyrillic with a descender", "DejaVu Serif", "Book", "Путь"},
                    FontText{"Mono digits", "DejaVu Sans Mono", "Book", "2024"},
                    FontText{"Sans Ukrainian and Greek", "DejaVu Sans", "Book", "Їжак Ω"},
                    FontText{"Sans symbols", "DejaVu Sans", "Book", "→✓™"}),
    test::caseName);

// Each picture() call has to reflect the widgets as they stand at that moment. The first picture
// is kept as a copy before the text grows, to have a width to compare with.
TEST(TextPictureDialog, PreviewAndOkFollowTheTextFontAndThreshold) {
    TTextPictureDialog dialog;
    dialog.FontBox->setCurrentFont(QFont("DejaVu Sans"));
    dialog.TextEdit->setText("A");
    const auto one = dialog.picture();
    dialog.TextEdit->setText("AAAA");
    EXPECT_EQ(dialog.picture().height(), 8);
    EXPECT_GT(dialog.picture().width(), one.width());
    EXPECT_FALSE(dialog.ThresholdSlider->isEnabled()) << "the font's own drawing needs none";
    // The threshold only matters for smoothed drawing, so the slider comes alive with this box.
    dialog.SmoothBox->setChecked(true);
    EXPECT_TRUE(dialog.ThresholdSlider->isEnabled());
    dialog.ThresholdSlider->setValue(0);
    EXPECT_EQ(litCount(dialog.picture()), 0);
    dialog.CapRowsBox->setValue(8);
    // A spin box cuts values to its range, so reading 8 back shows that capitals may take all
    // eight rows.
    EXPECT_EQ(dialog.CapRowsBox->value(), 8);
}

class TextPictureStyles : public testing::Test {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains("DejaVu Sans"))
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    // Collects the style names the dialog offers for the current family, in the order of the box.
    static QStringList styles(const TTextPictureDialog& dialog) {
        QStringList all;
        for (int i = 0; i < dialog.StyleBox->count(); ++i)
            all << dialog.StyleBox->itemText(i);
        return all;
    }
};

TEST_F(TextPictureStyles, FirstOpeningOffersTheFamilysOwnStylesUpright) {
    TTextPictureDialog dialog;
    EXPECT_EQ(dialog.FontBox->currentFont().family(), "DejaVu Sans");
    EXPECT_TRUE(styles(dialog).contains("Bold")) << styles(dialog).join(", ").toStdString();
    EXPECT_EQ(dialog.StyleBox->currentText(), "Book");
    // Asks the font itself as well as the box, since a style's name and the font made from it
    // could disagree.
    EXPECT_FALSE(dialog.chosenFont().italic());
}

// Changes the family twice: "Bold" has to survive the change to Serif, while for Mono only an
// upright font is asked for, whatever its style is called.
TEST_F(TextPictureStyles, ChoosingAFamilyKeepsTheStyleOrStandsUpright) {
    TTextPictureDialog dialog;
    dialog.StyleBox->setCurrentText("Bold");
    dialog.FontBox->setCurrentFont(QFont("DejaVu Serif"));
    EXPECT_EQ(dialog.StyleBox->currentText(), "Bold");
    dialog.StyleBox->setCurrentText("Book");
    dialog.FontBox->setCurrentFont(QFont("DejaVu Sans Mono"));
    EXPECT_FALSE(dialog.chosenFont().italic()) << dialog.StyleBox->currentText().toStdString();
}

TEST_F(TextPictureStyles, EnterInTheFontFieldTakesTheFamilyAndLeavesTheDialogOpen) {
    TTextPictureDialog dialog;
    // Visibility is checked below, so the dialog has to be shown first.
    dialog.show();
    QLineEdit* field = dialog.FontBox->lineEdit();
    field->setFocus();
    // Typing then replaces the family's name instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, "DejaVu Serif");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Zero is also what a rejected dialog returns, so only together with the visibility check does
    // it show that Enter neither accepted nor closed the dialog.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.FontBox->currentFont().family(), "DejaVu Serif");
    dialog.TextEdit->setFocus();
    QTest::keyClick(dialog.TextEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter in the text still accepts";
}

// The columns with anything lit, counted in runs: letters that run together
// make one run.
int litRuns(const image::Bitmap& b) {
    int runs = 0;
    bool before = false;
    for (int x = 0; x < b.width(); ++x) {
        bool lit = false;
        for (int y = 0; y < b.height(); ++y)
            lit = lit || b.pixel(x, y) == image::kRed;
        // Counts a run where a lit column follows an unlit one or the picture's edge: columns lit,
        // lit, unlit, lit make two runs.
        runs += lit && !before;
        before = lit;
    }
    return runs;
}

TEST_F(TextPictureStyles, DefaultsKeepLettersApartAndDescendersBelow) {
    TTextPictureDialog dialog;
    // Each text with the fewest runs allowed. "СКИДКА 50%" has nine characters besides the space,
    // so at most one pair may touch; "Open 9-21" has eight and "qypg" four, so there each must
    // stand apart. More runs are fine, as a single glyph may fall into several.
    const std::vector<std::pair<QString, int>> texts = {
        {"СКИДКА 50%", 8}, {"Open 9-21", 8}, {"qypg", 4}};
    for (const auto& [text, runs] : texts) {
        dialog.TextEdit->setText(text);
        EXPECT_GE(litRuns(dialog.picture()), runs) << text.toStdString();
    }
    // The dialog still holds the last text of the loop, which is the one with tails.
    const auto qypg = dialog.picture();
    EXPECT_TRUE(litBetween(qypg, 0, qypg.width()));
    bool descends = false;
    // Row 7 is the lowest of the eight.
    for (int x = 0; x < qypg.width(); ++x)
        descends = descends || qypg.pixel(x, 7) == image::kRed;
    EXPECT_TRUE(descends) << "the tails hang into the bottom row";
}

TEST_F(TextPictureStyles, ChoiceTakenBackIsTheChoiceGiven) {
    TTextPictureDialog dialog;
    const editor::TextPictureChoice choice{"qypg", "DejaVu Serif", "Bold", 7, true, 99};
    // Compares the whole choice after a round trip through the widgets, so a field that setChoice
    // or choice() forgets shows up unless its value happens to match what the dialog already had.
    dialog.setChoice(choice);
    EXPECT_EQ(dialog.choice(), choice);
    editor::TextPictureChoice gone = choice;
    // Stands for a remembered family that is not installed now. Only the style is checked, not
    // which family takes its place.
    gone.family = "No Such Family 123";
    gone.style = "Bold";
    dialog.setChoice(gone);
    EXPECT_EQ(dialog.choice().style, "Bold") << "the style kept where the family has it";
}

} // namespace
} // namespace lum::imageeditor
