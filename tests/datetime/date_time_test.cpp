/*
 * Checks the reading of dates and times from text and their formatting. A parse gives a value
 * together with a Problem, and the cases pin which one: Form when the layout is wrong, NoSuchDate
 * or NoSuchTime when the layout is right but the numbers name nothing real. Reading and writing
 * are not mirror images: parseDateTime wants a T between date and time, while formatDateTime puts
 * a space there.
 */
#include "common/datetime/date_time.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace {

using namespace lum::datetime;
using lum::test::caseName;
using lum::test::Named;

struct TextCase {
    std::string text;
    Problem problem;
};

class DateTimeText : public ::testing::TestWithParam<Named<TextCase>> {};

TEST_P(DateTimeText, IsTakenOrRefusedForItsReason) {
    const TextCase& c = GetParam().value;
    EXPECT_EQ(parseDateTime(c.text).problem, c.problem);
}

// 2000 is a leap year because 400 divides it; 1900 is not, since 100 divides it and 400 does not.
// The cases with a sign or a space in a field have the usual 19 characters, so a check of the
// length would not catch them. The layout is judged before the values: 2023-02-31T1:00:00 has an
// impossible date as well as a one-digit hour, and reports Form.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeText,
    ::testing::Values(
        Named<TextCase>{"ordinary", {"2011-11-16T14:05:09", Problem::None}},
        Named<TextCase>{"leap_day_of_a_leap_year", {"2024-02-29T23:59:59", Problem::None}},
        Named<TextCase>{"leap_day_of_year_2000", {"2000-02-29T00:00:00", Problem::None}},
        Named<TextCase>{"february_31", {"2023-02-31T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"leap_day_of_a_common_year", {"2023-02-29T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"leap_day_of_year_1900", {"1900-02-29T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"april_31", {"2024-04-31T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"month_13", {"2024-13-01T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"month_0", {"2024-00-10T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"day_0", {"2024-01-00T00:00:00", Problem::NoSuchDate}},
        Named<TextCase>{"hour_24", {"2024-01-01T24:00:00", Problem::NoSuchTime}},
        Named<TextCase>{"minute_60", {"2024-01-01T12:60:00", Problem::NoSuchTime}},
        Named<TextCase>{"leap_second", {"2024-01-01T23:59:60", Problem::NoSuchTime}},
        Named<TextCase>{"space_for_T", {"2024-01-01 12:00:00", Problem::Form}},
        Named<TextCase>{"two_digit_year", {"24-01-01T12:00:00", Problem::Form}},
        Named<TextCase>{"sign_in_a_field", {"2024-+1-01T12:00:00", Problem::Form}},
        Named<TextCase>{"space_in_a_field", {"2024- 1-01T12:00:00", Problem::Form}},
        Named<TextCase>{"trailing_text", {"2024-01-01T12:00:00Z", Problem::Form}},
        Named<TextCase>{"bad_form_wins_over_bad_date", {"2023-02-31T1:00:00", Problem::Form}},
        Named<TextCase>{"empty", {"", Problem::Form}}),
    caseName);

TEST(DateTimeText, GivesTheFieldsItRead) {
    const Parsed<DateTime> p = parseDateTime("2011-11-16T14:05:09");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.value, (DateTime{{2011, 11, 16}, {14, 5, 9}}));
}

TEST(DateAndTimeApart, ReadTheirOwnFormsOnly) {
    EXPECT_EQ(parseDate("1999-12-31").value, (Date{1999, 12, 31}));
    EXPECT_EQ(parseDate("2023-02-31").problem, Problem::NoSuchDate);
    EXPECT_EQ(parseDate("2023-02-3").problem, Problem::Form);
    // A good date with more text behind it is refused, not cut down to its first ten characters.
    EXPECT_EQ(parseDate("2011-11-16T00:00:00").problem, Problem::Form);
    EXPECT_EQ(parseTime("00:00:00").value, (TimeOfDay{0, 0, 0}));
    EXPECT_EQ(parseTime("9:00:00").problem, Problem::Form);
    EXPECT_EQ(parseTime("23:60:00").problem, Problem::NoSuchTime);
}

TEST(DateTimeFormat, PadsEveryField) {
    EXPECT_EQ(formatDateTime({{2001, 2, 3}, {4, 5, 6}}), "2001-02-03 04:05:06");
    // The year 99 is taken literally and padded to four digits, not read as 1999.
    EXPECT_EQ(formatDate({99, 12, 31}), "0099-12-31");
    EXPECT_EQ(formatTime({23, 59, 59}), "23:59:59");
}

} // namespace
