#include "editor/area/text_objects.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/named_case.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

// The value bar as the user sees it: labels apart, and colour buttons whose
// pressed state shows which colour the next text gets.
namespace lum::editor {
namespace {

TEST(ValueBar, LabelsStandApart) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    const QWidget* panel = form.EffectCB->parentWidget();
    std::vector<QRect> labels;
    for (const QLabel* label : panel->findChildren<QLabel*>())
        labels.push_back(QRect(label->pos(), label->sizeHint()));
    ASSERT_GE(labels.size(), 7u);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].adjusted(-2, 0, 2, 0).intersects(labels[j]))
                << "labels " << i << " and " << j << " touch";
}

// The share of pixels that differ clearly (by more than a third of the
// range in some channel) between two pictures of one size.
double clearlyDifferent(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            differing += d > 85 ? 1 : 0;
        }
    return double(differing) / (x.width() * x.height());
}

TEST(ValueBar, APressedColourButtonIsPlainToSee) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    for (QToolButton* button : {form.btnRed, form.btnBlackOnRed}) {
        SCOPED_TRACE(button->toolTip().toStdString());
        ASSERT_TRUE(button->isCheckable());
        button->setChecked(false);
        const QImage raised = button->grab().toImage();
        button->setChecked(true);
        const QImage pressed = button->grab().toImage();
        ASSERT_EQ(raised.size(), pressed.size());
        EXPECT_GE(clearlyDifferent(raised, pressed), 0.25);
    }
}

struct HintRow {
    const char* name;
    effectprogram::MarkerKind kind;
    const char* hint;
};
LUM_TEST_NAMED_ROWS(HintRow)

class Hints : public testing::TestWithParam<HintRow> {};

// A marker shows the hint of the value box it copies: both read one text.
TEST_P(Hints, TheValueBoxAndItsMarkersShowOne) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    EXPECT_EQ(form.valueBox(GetParam().kind)->toolTip().toStdString(), GetParam().hint);
    EXPECT_EQ(markerHint(GetParam().kind).toStdString(), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Hints,
    testing::Values(
        HintRow{"OutputEffect", effectprogram::MarkerKind::Effect, "Режим вывода текста"},
        HintRow{"Speed", effectprogram::MarkerKind::Speed, "Скорость вывода"},
        HintRow{"Font", effectprogram::MarkerKind::Font, "Шрифт текста"},
        HintRow{"Pause", effectprogram::MarkerKind::Pause, "Пауза"},
        HintRow{"ClearEffect", effectprogram::MarkerKind::EffectClear, "Режим очистки дисплея"},
        HintRow{"Information", effectprogram::MarkerKind::Info,
                "Вывести дополнительную информацию"}),
    lum::test::caseName);

} // namespace
} // namespace lum::editor
