/*
 * Checks the six bytes that carry a date and time to the sign, and which dates count as valid.
 */
#include "editor/link/clock_record.h"

#include <gtest/gtest.h>

using lum::link::ClockRecord;
using lum::link::ClockTime;

namespace {

TEST(ClockRecord, PlainBinaryFields) {
    struct Row {
        const char* name;
        ClockTime time;
        ClockRecord bytes;
    };
    // The year is sent as its last two digits, so 2011 becomes 0x0B, and 1999 and 2099 both become
    // 0x63. The other fields are plain binary and not BCD: 59 is 0x3B.
    const Row rows[] = {
        {"16 November 2011, 14:05:09",
         {2011, 11, 16, 14, 5, 9},
         {0x0B, 0x0B, 0x10, 0x0E, 0x05, 0x09}},
        {"year 2000", {2000, 1, 1, 0, 0, 0}, {0x00, 0x01, 0x01, 0x00, 0x00, 0x00}},
        {"year 2099", {2099, 12, 31, 23, 59, 59}, {0x63, 0x0C, 0x1F, 0x17, 0x3B, 0x3B}},
        {"year 1999", {1999, 6, 15, 12, 30, 0}, {0x63, 0x06, 0x0F, 0x0C, 0x1E, 0x00}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lum::link::MakeClockRecord(r.time), r.bytes);
    }
}

// 29 February passes in the leap year 2024 and fails in 2023; hour 24 and minute 60 are one past
// their ranges.
TEST(ClockRecord, ValidDates) {
    EXPECT_TRUE(lum::link::IsValidClockTime({2024, 2, 29, 23, 59, 59}));
    EXPECT_FALSE(lum::link::IsValidClockTime({2023, 2, 29, 12, 0, 0}));
    EXPECT_FALSE(lum::link::IsValidClockTime({2011, 13, 1, 12, 0, 0}));
    EXPECT_FALSE(lum::link::IsValidClockTime({2011, 11, 16, 24, 0, 0}));
    EXPECT_FALSE(lum::link::IsValidClockTime({2011, 11, 16, 12, 60, 0}));
    EXPECT_TRUE(lum::link::IsValidClockTime(lum::link::LocalClockNow()));
}

} // namespace
