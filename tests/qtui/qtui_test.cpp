#include "common/qtui/qtui.h"
#include "tests/support/named_case.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace lum::qtui {
namespace {

struct Placement {
    QRect frame;
    QRect expected;
};
using Row = test::Named<Placement>;

class KeptInside : public testing::TestWithParam<Row> {};

// The available area of a 1600 x 900 screen with a 40-pixel panel at the top.
const QRect kArea(0, 40, 1600, 860);

TEST_P(KeptInside, MovesTheLeastNeeded) {
    EXPECT_EQ(keptInside(GetParam().value.frame, kArea), GetParam().value.expected);
}

const Row kPlacements[] = {
    {"InsideStaysPut", {{100, 100, 500, 300}, {100, 100, 500, 300}}},
    {"PastTheRightEdge", {{1400, 100, 500, 300}, {1100, 100, 500, 300}}},
    {"BelowTheBottom", {{100, 800, 500, 300}, {100, 600, 500, 300}}},
    {"UnderThePanel", {{100, 0, 500, 300}, {100, 40, 500, 300}}},
    {"LeftOfTheScreen", {{-100, 100, 500, 300}, {0, 100, 500, 300}}},
    {"LargerThanTheAreaAlignsTopLeft", {{300, 300, 2000, 1000}, {0, 40, 2000, 1000}}},
};

INSTANTIATE_TEST_SUITE_P(Frames, KeptInside, testing::ValuesIn(kPlacements), test::caseName);

TEST(RussianTranslations, StandardButtonsSpeakRussian) {
    ASSERT_TRUE(installRussianTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&'), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
}

} // namespace
} // namespace lum::qtui
