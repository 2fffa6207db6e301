/*
 * Checks the conversion between calendar dates and a running day number, which is 0 on 1970-01-01
 * and negative before it, and the weekday of such a number. A table pins dates far apart in both
 * directions, and a walk through the calendar covers the days between 1999 and 2100.
 */
#include "common/datetime/day_count.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace {

using namespace lum::datetime;
using lum::test::caseName;
using lum::test::Named;

struct DayCase {
    Date date;
    std::int64_t day;
    int weekday; // 0 Monday
};

class DayCount : public ::testing::TestWithParam<Named<DayCase>> {};

TEST_P(DayCount, CountsDaysAndTheirWeekday) {
    const DayCase& c = GetParam().value;
    EXPECT_EQ(dayNumber(c.date), c.day);
    EXPECT_EQ(dateOfDay(c.day), c.date);
    EXPECT_EQ(weekdayOfDay(c.day), c.weekday);
}

// Day 0 is a Thursday, 3, so the weekday is the day plus 3, modulo 7: 11016 + 3 = 11019 leaves 1,
// a Tuesday. Negative days need care, as -719525 % 7 is -2 in C++ where 5 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayCount,
    ::testing::Values(Named<DayCase>{"first_day_a_thursday", {{1970, 1, 1}, 0, 3}},
                      Named<DayCase>{"day_before_a_wednesday", {{1969, 12, 31}, -1, 2}},
                      Named<DayCase>{"leap_day_of_2000", {{2000, 2, 29}, 11016, 1}},
                      Named<DayCase>{"a_monday_of_2027", {{2027, 1, 4}, 20822, 0}},
                      Named<DayCase>{"a_sunday_of_2027", {{2027, 3, 28}, 20905, 6}},
                      Named<DayCase>{"year_0", {{0, 1, 1}, -719528, 5}},
                      Named<DayCase>{"last_day_of_9999", {{9999, 12, 31}, 2932896, 4}}),
    caseName);

// The span takes in 2000, a leap year, and 2100, which is not one.
TEST(DayCount, EveryDayFollowsTheOneBefore) {
    Date expected{1999, 1, 1};
    for (std::int64_t day = dayNumber(expected); day < dayNumber({2101, 1, 1}); ++day) {
        // An ASSERT stops at the first wrong day; all later ones would most likely fail with it.
        ASSERT_EQ(dateOfDay(day), expected);
        ASSERT_TRUE(isValid(expected));
        if (++expected.day > daysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

} // namespace
