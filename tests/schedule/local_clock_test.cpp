/*
 * Checks how wall clock times of a schedule become UTC instants, above all on the days when the
 * clock is changed. A fixture sets the zone of the process, the helpers turn short texts into
 * instants and schedules, and the resulting spans are compared as text in UTC. Berlin covers the
 * skipped and the repeated hour, Moscow a zone without either. The zone has to be set before any
 * conversion and put back afterwards, because it is shared by the whole process.
 */
#include "service/schedule/local_clock.h"
#include "tests/schedule/schedule_text.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace lum::schedule {
namespace {

using test::twoSigns;

// Reads the text as UTC whatever TZ says, since timegm ignores the local zone. EXPECT is used
// because the ASSERT macros cannot be used in a function that returns a value.
std::time_t utc(const std::string& text) {
    const auto parsed = datetime::parseDateTime(text);
    EXPECT_TRUE(parsed.ok()) << text;
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, so 2027-03 becomes 127 and 2.
    tm.tm_year = parsed.value.date.year - 1900;
    tm.tm_mon = parsed.value.date.month - 1;
    tm.tm_mday = parsed.value.date.day;
    tm.tm_hour = parsed.value.time.hour;
    tm.tm_min = parsed.value.time.minute;
    tm.tm_sec = parsed.value.time.second;
    return timegm(&tm);
}

LocalMoment local(const std::string& text) {
    return localMoment(datetime::parseDateTime(text).value);
}

// Comparing moments as text makes a failure readable as a date and time.
std::string shown(const LocalMoment& m) {
    return datetime::formatDateTime(dateTimeOf(m));
}

// Sign a's spans as "FROM_UTC..TO_UTC document" lines.
std::vector<std::string> spansOfA(const std::string& shows, const std::string& fromUtc,
                                  const std::string& untilUtc) {
    const Schedule s = twoSigns(shows);
    std::vector<std::string> out;
    // The outer index is the sign, so spans[0] belongs to sign a.
    const auto spans = plan(Matcher(s), utc(fromUtc), utc(untilUtc));
    for (const Span& span : spans[0]) {
        std::tm f{}, t{};
        gmtime_r(&span.from, &f);
        gmtime_r(&span.to, &t);
        char line[64];
        std::strftime(line, sizeof line, "%dT%H:%M", &f);
        // Copied before the buffer is used again for the end of the span.
        std::string text = line;
        std::strftime(line, sizeof line, "%dT%H:%M", &t);
        text += std::string("..") + line + " " +
                (span.show == kNoShow ? std::string("-") : s.shows[span.show].document);
        out.push_back(text);
    }
    return out;
}

// Names no days or dates, so the entry applies on every day of the window.
std::string entry(const std::string& from, const std::string& to) {
    return "[[show]]\ndocument = \"x\"\nsigns = [\"a\"]\nfrom = \"" + from + "\"\nto = \"" + to +
           "\"\n";
}

// The time zone of the process for one test, as TZ sets it.
class InZone : public ::testing::Test {
protected:
    void use(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. A
        // second call within one test would save the test's own zone instead.
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ value.
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, so that TearDown removes it rather than setting an empty value.
    std::optional<std::string> saved_;
};

// Europe/Berlin in 2027: the clock jumps from 02:00 to 03:00 on 28 March
// (01:00 UTC) and back from 03:00 to 02:00 on 31 October (01:00 UTC).
class Berlin : public InZone {
protected:
    void SetUp() override { use("Europe/Berlin"); }
};

// The window is the local day of 28 March, only 23 hours long. 02:30 does not exist, so the entry
// starts at 03:00 summer time (01:00 UTC) and ends at 04:00 (02:00 UTC).
TEST_F(Berlin, EntryStartingInTheSkippedHourStartsAtThree) {
    EXPECT_EQ(spansOfA(entry("02:30", "04:00"), "2027-03-27T23:00:00", "2027-03-28T22:00:00"),
              (std::vector<std::string>{"27T23:00..28T01:00 -", "28T01:00..28T02:00 x",
                                        "28T02:00..28T22:00 -"}));
}

// Both ends fall on the same instant, 01:00 UTC, so nothing is left to play and the gap is not
// split in two.
TEST_F(Berlin, EntryWhollyInTheSkippedHourDoesNotPlay) {
    EXPECT_EQ(spansOfA(entry("02:15", "02:45"), "2027-03-27T23:00:00", "2027-03-28T22:00:00"),
              std::vector<std::string>{"27T23:00..28T22:00 -"});
}

TEST_F(Berlin, EntryEndingInTheSkippedHourEndsAtThree) {
    EXPECT_EQ(spansOfA(entry("01:00", "02:30"), "2027-03-27T23:00:00", "2027-03-28T22:00:00"),
              (std::vector<std::string>{"27T23:00..28T00:00 -", "28T00:00..28T01:00 x",
                                        "28T01:00..28T22:00 -"}));
}

TEST_F(Berlin, NextChangeBeforeTheJumpIsTheJump) {
    const Matcher matcher(twoSigns(entry("02:30", "04:00")));
    EXPECT_EQ(nextChangeAt(matcher, utc("2027-03-28T00:59:00"), utc("2027-03-29T00:00:00")),
              utc("2027-03-28T01:00:00"));
}

// 02:30 comes twice, at 00:30 and 01:30 UTC. Only the first one starts the entry.
TEST_F(Berlin, EntryInTheRepeatedHourPlaysOnce) {
    EXPECT_EQ(spansOfA(entry("02:30", "02:45"), "2027-10-30T22:00:00", "2027-10-31T23:00:00"),
              (std::vector<std::string>{"30T22:00..31T00:30 -", "31T00:30..31T00:45 x",
                                        "31T00:45..31T23:00 -"}));
}

// Starts in the first pass at 00:30 UTC and ends at 04:00 winter time, 03:00 UTC, so an entry of
// one and a half hours plays for two and a half.
TEST_F(Berlin, EntryOverTheRepeatedHourRunsOnceAndWhole) {
    EXPECT_EQ(spansOfA(entry("02:30", "04:00"), "2027-10-30T22:00:00", "2027-10-31T23:00:00"),
              (std::vector<std::string>{"30T22:00..31T00:30 -", "31T00:30..31T03:00 x",
                                        "31T03:00..31T23:00 -"}));
}

// The first pass never reaches 03:00, as the clock goes back at that instant. 03:00 is therefore
// 02:00 UTC, after the second pass.
TEST_F(Berlin, EntryAtThreeStartsAtTheSecondThree) {
    EXPECT_EQ(spansOfA(entry("03:00", "04:00"), "2027-10-30T22:00:00", "2027-10-31T23:00:00"),
              (std::vector<std::string>{"30T22:00..31T02:00 -", "31T02:00..31T03:00 x",
                                        "31T03:00..31T23:00 -"}));
}

TEST_F(Berlin, ScheduleHoldsTheEndOfTheFirstPassDuringTheSecond) {
    EXPECT_EQ(shown(wallClockAt(utc("2027-10-31T01:30:00"))), "2027-10-31 02:30:00");
    EXPECT_EQ(shown(scheduleMomentAt(utc("2027-10-31T01:30:00"))), "2027-10-31 02:59:59");
    EXPECT_EQ(shown(scheduleMomentAt(utc("2027-10-31T00:30:00"))), "2027-10-31 02:30:00");
    EXPECT_EQ(shown(scheduleMomentAt(utc("2027-10-31T02:00:00"))), "2027-10-31 03:00:00");
}

// Goes to an instant and back for each half hour. The two skipped ones, 02:00 and 02:30 on 28
// March, must come back as 03:00. The repeated ones must map to the first pass, because the second
// would come back as 02:59:59.
TEST_F(Berlin, EveryHalfHourOfTheYearIsReachedAtItsWallClockTime) {
    for (LocalMoment m = local("2027-01-01T00:00:00"); m < local("2028-01-01T00:00:00");
         m = later(m, 1800)) {
        const LocalMoment reached = scheduleMomentAt(instantOf(m));
        const bool skipped = m.day == local("2027-03-28T00:00:00").day && m.second >= 2 * 3600 &&
                             m.second < 3 * 3600;
        ASSERT_EQ(shown(reached), skipped ? "2027-03-28 03:00:00" : shown(m));
    }
}

class Moscow : public InZone {
protected:
    void SetUp() override { use("Europe/Moscow"); }
};

TEST_F(Moscow, NoHourIsSkippedOrRepeated) {
    EXPECT_EQ(spansOfA(entry("02:30", "04:00"), "2027-03-27T21:00:00", "2027-03-28T21:00:00"),
              (std::vector<std::string>{"27T21:00..27T23:30 -", "27T23:30..28T01:00 x",
                                        "28T01:00..28T21:00 -"}));
    EXPECT_EQ(spansOfA(entry("02:30", "04:00"), "2027-10-30T21:00:00", "2027-10-31T21:00:00"),
              (std::vector<std::string>{"30T21:00..30T23:30 -", "30T23:30..31T01:00 x",
                                        "31T01:00..31T21:00 -"}));
}

// The last argument limits the work and is given in multiples of the matcher's own decision cost,
// so that it follows the size of the schedule. The plan ends at 09:00 local time (06:00 UTC),
// before the second entry, and does so for both signs.
TEST_F(Moscow, PlanStopsAtTheLastChangeWithinItsWork) {
    const Schedule s = twoSigns(entry("08:00", "09:00") + entry("10:00", "11:00"));
    const Matcher matcher(s);
    const auto spans = plan(matcher, utc("2027-01-03T21:00:00"), utc("2027-01-04T21:00:00"),
                            2 * 4 * matcher.decisionCost());
    ASSERT_EQ(spans[0].size(), 2u);
    EXPECT_EQ(spans[0][1].from, utc("2027-01-04T05:00:00"));
    EXPECT_EQ(spans[0][1].to, utc("2027-01-04T06:00:00"));
    EXPECT_EQ(spans[1].back().to, utc("2027-01-04T06:00:00"));
}

TEST_F(Moscow, EveryHalfHourOfTheYearIsReachedAtItsWallClockTime) {
    for (LocalMoment m = local("2027-01-01T00:00:00"); m < local("2028-01-01T00:00:00");
         m = later(m, 1800))
        ASSERT_EQ(shown(scheduleMomentAt(instantOf(m))), shown(m));
}

} // namespace
} // namespace lum::schedule
