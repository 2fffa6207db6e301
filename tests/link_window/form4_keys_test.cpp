/*
 * Checks that two typed digits change the section of a date or time field that the caret stands
 * in. A row gives the field, the caret position, the digits and the clock value to read back. The
 * test reads the result through the controller and not from the field, so the way from the widget
 * to the controller is covered too.
 */
#include "editor/link/window/form4.h"
#include "tests/support/named_case.h"
#include "tests/support/recorded_link_prompts.h"
#include "tests/support/test_files.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>

// Digits typed into the date and time fields after a single click into a
// section edit that section.
namespace {

using lum::test::Named;

struct SectionCase {
    std::string name;
    std::function<QDateTimeEdit*(lum::link::TForm4&)> field;
    int caret;         // a click into the section: the caret, nothing selected
    const char* typed; // two digits
    std::function<int(const lum::link::ClockTime&)> value;
    int expected;
};
LUM_TEST_NAMED_ROWS(SectionCase)

class DateAndTimeFields : public ::testing::TestWithParam<SectionCase> {
protected:
    lum::test::TempDir dir;
    lum::test::RecordedPrompts prompts;
    lum::link::TForm4 form{[] { return true; }, dir.path()};
};

TEST_P(DateAndTimeFields, TakeDigitsTypedIntoTheSectionUnderTheCaret) {
    const SectionCase& c = GetParam();
    form.setPrompts(&prompts);
    // Each row types a value unlike the one set here (day 16 to 1, month 11 to 3, minute 5 to 42),
    // so a field that ignores the keys fails.
    form.controller().SetClockFields({2011, 11, 16, 14, 5, 9});
    form.CheckBox1->click(); // the fields are the user's without the system clock
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QDateTimeEdit* field = c.field(form);
    field->setFocus();
    auto* line = field->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Taking the focus can select a section, and typed digits would replace that selection. Only a
    // bare caret matches a single click.
    line->deselect();
    line->setCursorPosition(c.caret);
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(c.value(form.controller().ClockFields()), c.expected);
}

// In a date shown as dd.MM.yy, position 1 lies inside the day and position 4 inside the month.
INSTANTIATE_TEST_SUITE_P(
    Sections, DateAndTimeFields,
    ::testing::Values(
        SectionCase{"day", [](lum::link::TForm4& f) -> QDateTimeEdit* { return f.DateTimePicker2; },
                    1, "01", [](const lum::link::ClockTime& t) { return t.day; }, 1},
        SectionCase{"month",
                    [](lum::link::TForm4& f) -> QDateTimeEdit* { return f.DateTimePicker2; }, 4,
                    "03", [](const lum::link::ClockTime& t) { return t.month; }, 3},
        SectionCase{"minute",
                    [](lum::link::TForm4& f) -> QDateTimeEdit* { return f.DateTimePicker1; }, 4,
                    "42", [](const lum::link::ClockTime& t) { return t.minute; }, 42}),
    lum::test::caseName);

} // namespace
