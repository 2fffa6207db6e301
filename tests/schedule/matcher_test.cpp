/*
 * Checks which document each sign plays at a given local moment and when that choice next changes.
 * Both halves are driven by tables: a case gives the schedule as text and a moment, the helpers
 * parse them, and one parameterised test compares the answer. Moments are plain wall clock times,
 * so no time zone takes part. The entries shared by many cases come first, and the cases join them
 * with others to set up priorities and overlaps.
 */
#include "service/schedule/matcher.h"
#include "tests/schedule/schedule_text.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::schedule {
namespace {

using lum::test::caseName;
using lum::test::Named;
using test::twoSigns;

// A text that does not parse fails the test here, with the text in the message, rather than
// showing up later as a wrong decision.
LocalMoment at(const std::string& text) {
    const auto parsed = datetime::parseDateTime(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return localMoment(parsed.value);
}

// 2027-01-04 is a Monday.
constexpr const char* kMornings = "[[show]]\ndocument = \"morning\"\nsigns = [\"a\"]\n"
                                  "days = [\"mon\", \"tue\", \"wed\", \"thu\", \"fri\"]\n"
                                  "from = \"08:00\"\nto = \"12:00\"\n";
// From is later than to, so the entry runs over midnight: from Friday 22:00 to Saturday 06:00,
// although only Friday is named.
constexpr const char* kFridayNights = "[[show]]\ndocument = \"night\"\nsigns = [\"a\"]\n"
                                      "days = [\"fri\"]\nfrom = \"22:00\"\nto = \"06:00\"\n";
// Without days, dates or times the entry matches at every moment, and it names both signs.
constexpr const char* kDefault = "[[show]]\ndocument = \"default\"\nsigns = [\"a\", \"b\"]\n";

// One schedule, one moment and the document expected on each of the two signs.
struct MatchCase {
    std::string shows;
    std::string moment;
    std::string a; // the document sign a plays, "-" for none
    std::string b;
};

class Matching : public ::testing::TestWithParam<Named<MatchCase>> {};

TEST_P(Matching, EachSignPlaysItsEntry) {
    const MatchCase& c = GetParam().value;
    const Schedule s = twoSigns(c.shows);
    // A decision holds one index into s.shows for each sign, in the order of the signs, or kNoShow
    // when no entry matches.
    const Decision d = Matcher(s).decide(at(c.moment));
    ASSERT_EQ(d.size(), 2u);
    // Turns an index into the document's name. kNoShow has to be tested first, as it is no valid
    // index into shows.
    const auto name = [&](std::size_t show) {
        return show == kNoShow ? std::string("-") : s.shows[show].document;
    };
    EXPECT_EQ(name(d[0]), c.a);
    EXPECT_EQ(name(d[1]), c.b);
}

// Times are inclusive at from and exclusive at to. A night belongs to the day it starts:
// 2027-01-08 is a Friday, so Saturday 05:59:59 still plays while Friday 05:00 would belong to
// Thursday and does not. Date ranges follow the same rule, so a range ending on 4 January still
// covers 05:00 on the 5th but not 22:00 that evening. The highest priority wins, then the entry
// listed first; an entry without a priority ranks above -1 and below 1. Having no times gives an
// entry no lower rank, so only its place in the list makes it yield.
INSTANTIATE_TEST_SUITE_P(
    Cases, Matching,
    ::testing::Values(
        Named<MatchCase>{"weekday_entry_on_a_monday",
                         {kMornings, "2027-01-04T09:00:00", "morning", "-"}},
        Named<MatchCase>{"weekday_entry_not_on_a_saturday",
                         {kMornings, "2027-01-09T09:00:00", "-", "-"}},
        Named<MatchCase>{"from_is_inclusive", {kMornings, "2027-01-04T08:00:00", "morning", "-"}},
        Named<MatchCase>{"to_is_exclusive", {kMornings, "2027-01-04T12:00:00", "-", "-"}},
        Named<MatchCase>{"seconds_count",
                         {"[[show]]\ndocument = \"x\"\nsigns = [\"a\"]\nfrom = \"08:00:30\"\n"
                          "to = \"09:00\"\n",
                          "2027-01-04T08:00:29", "-", "-"}},
        Named<MatchCase>{"over_midnight_before_midnight",
                         {kFridayNights, "2027-01-08T23:00:00", "night", "-"}},
        Named<MatchCase>{"over_midnight_after_midnight_belongs_to_the_day_it_started",
                         {kFridayNights, "2027-01-09T05:59:59", "night", "-"}},
        Named<MatchCase>{"over_midnight_not_after_a_day_not_named",
                         {kFridayNights, "2027-01-08T05:00:00", "-", "-"}},
        Named<MatchCase>{"over_midnight_ends_at_to",
                         {kFridayNights, "2027-01-09T06:00:00", "-", "-"}},
        Named<MatchCase>{"over_midnight_starts_at_from",
                         {kFridayNights, "2027-01-08T21:59:59", "-", "-"}},
        Named<MatchCase>{"date_range_includes_its_last_day",
                         {"[[show]]\ndocument = \"q1\"\nsigns = [\"a\"]\n"
                          "dates = { from = \"2027-01-01\", to = \"2027-01-04\" }\n",
                          "2027-01-04T23:59:59", "q1", "-"}},
        Named<MatchCase>{"date_range_ends_after_its_last_day",
                         {"[[show]]\ndocument = \"q1\"\nsigns = [\"a\"]\n"
                          "dates = { from = \"2027-01-01\", to = \"2027-01-04\" }\n",
                          "2027-01-05T00:00:00", "-", "-"}},
        Named<MatchCase>{"date_range_not_before_its_first_day",
                         {"[[show]]\ndocument = \"q1\"\nsigns = [\"a\"]\n"
                          "dates = { from = \"2027-01-05\" }\n",
                          "2027-01-04T23:59:59", "-", "-"}},
        Named<MatchCase>{"date_range_names_the_day_a_night_starts",
                         {"[[show]]\ndocument = \"night\"\nsigns = [\"a\"]\nfrom = \"22:00\"\n"
                          "to = \"06:00\"\ndates = { to = \"2027-01-04\" }\n",
                          "2027-01-05T05:00:00", "night", "-"}},
        Named<MatchCase>{"date_range_no_night_starting_after_it",
                         {"[[show]]\ndocument = \"night\"\nsigns = [\"a\"]\nfrom = \"22:00\"\n"
                          "to = \"06:00\"\ndates = { to = \"2027-01-04\" }\n",
                          "2027-01-05T22:00:00", "-", "-"}},
        Named<MatchCase>{"higher_priority_wins",
                         {std::string(kMornings) +
                              "[[show]]\ndocument = \"news\"\nsigns = [\"a\"]\nfrom = \"09:00\"\n"
                              "to = \"10:00\"\npriority = 1\n",
                          "2027-01-04T09:30:00", "news", "-"}},
        Named<MatchCase>{
            "negative_priority_loses",
            {std::string("[[show]]\ndocument = \"low\"\nsigns = [\"a\"]\npriority = -1\n") +
                 kMornings,
             "2027-01-04T09:30:00", "morning", "-"}},
        Named<MatchCase>{"first_listed_among_equals",
                         {std::string(kMornings) +
                              "[[show]]\ndocument = \"news\"\nsigns = [\"a\"]\nfrom = \"09:00\"\n"
                              "to = \"10:00\"\n",
                          "2027-01-04T09:30:00", "morning", "-"}},
        Named<MatchCase>{
            "entry_without_times_fills_the_gaps",
            {std::string(kMornings) + kDefault, "2027-01-04T07:00:00", "default", "default"}},
        Named<MatchCase>{
            "entry_without_times_listed_last_yields",
            {std::string(kMornings) + kDefault, "2027-01-04T09:00:00", "morning", "default"}},
        Named<MatchCase>{
            "entry_without_times_listed_first_wins_among_equals",
            {std::string(kDefault) + kMornings, "2027-01-04T09:00:00", "default", "default"}},
        Named<MatchCase>{"no_match_keeps_what_it_holds",
                         {kMornings, "2027-01-04T13:00:00", "-", "-"}}),
    caseName);

// The moment to search from and the moment at which the decision should next differ.
struct ChangeCase {
    std::string shows;
    std::string moment;
    std::string next; // "" for none within a week
};

class NextChange : public ::testing::TestWithParam<Named<ChangeCase>> {};

TEST_P(NextChange, IsTheFirstMomentADecisionDiffers) {
    const ChangeCase& c = GetParam().value;
    const LocalMoment from = at(c.moment);
    // The second argument bounds the search by day, here a week on, so a schedule that never
    // changes still gives an answer: an empty one.
    const auto next = Matcher(twoSigns(c.shows)).nextChange(from, from.day + 7);
    // The message after the assertion is evaluated only when it fails, which means that next holds
    // a value, so the dereference is valid there.
    if (c.next.empty())
        EXPECT_FALSE(next) << datetime::formatDateTime(dateTimeOf(*next));
    else
        EXPECT_EQ(next, at(c.next));
}

// A change at the starting moment itself is not reported: from 08:00, when the morning entry has
// just begun, the answer is 12:00. The search crosses days without any change, as from Friday noon
// to Monday 08:00. A change on either sign is enough. Where one entry ends as the next starts,
// 09:00 is a single change from p to q. A boundary counts only if the decision differs, so an
// entry of priority 5 that always plays hides 08:00 and 12:00 and leaves no change at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextChange,
    ::testing::Values(
        Named<ChangeCase>{"entry_start", {kMornings, "2027-01-04T07:00:00", "2027-01-04T08:00:00"}},
        Named<ChangeCase>{"entry_end", {kMornings, "2027-01-04T08:00:00", "2027-01-04T12:00:00"}},
        Named<ChangeCase>{"over_the_weekend",
                          {kMornings, "2027-01-08T12:00:00", "2027-01-11T08:00:00"}},
        Named<ChangeCase>{"end_of_a_night_on_the_next_day",
                          {kFridayNights, "2027-01-08T22:00:00", "2027-01-09T06:00:00"}},
        Named<ChangeCase>{"midnight_for_a_day_entry",
                          {"[[show]]\ndocument = \"x\"\nsigns = [\"a\"]\ndays = [\"mon\"]\n",
                           "2027-01-04T10:00:00", "2027-01-05T00:00:00"}},
        Named<ChangeCase>{"first_day_of_a_date_range",
                          {"[[show]]\ndocument = \"x\"\nsigns = [\"b\"]\n"
                           "dates = { from = \"2027-01-06\" }\n",
                           "2027-01-04T10:00:00", "2027-01-06T00:00:00"}},
        Named<ChangeCase>{"change_of_the_other_sign_alone",
                          {std::string(kMornings) +
                               "[[show]]\ndocument = \"x\"\nsigns = [\"b\"]\nfrom = \"09:00\"\n"
                               "to = \"10:00\"\n",
                           "2027-01-04T08:30:00", "2027-01-04T09:00:00"}},
        Named<ChangeCase>{"one_entry_ends_where_the_next_starts",
                          {"[[show]]\ndocument = \"p\"\nsigns = [\"a\"]\nfrom = \"08:00\"\n"
                           "to = \"09:00\"\n[[show]]\ndocument = \"q\"\nsigns = [\"a\"]\n"
                           "from = \"09:00\"\nto = \"10:00\"\n",
                           "2027-01-04T08:30:00", "2027-01-04T09:00:00"}},
        Named<ChangeCase>{"boundary_hidden_by_a_higher_priority_is_none",
                          {std::string(kMornings) +
                               "[[show]]\ndocument = \"all\"\nsigns = [\"a\"]\npriority = 5\n",
                           "2027-01-04T07:00:00", ""}},
        Named<ChangeCase>{"nothing_after_the_last_date",
                          {"[[show]]\ndocument = \"x\"\nsigns = [\"a\"]\n"
                           "dates = { to = \"2027-01-01\" }\n",
                           "2027-01-04T10:00:00", ""}}),
    caseName);

} // namespace
} // namespace lum::schedule
