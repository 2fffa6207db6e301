/*
 * Checks when the service sends to its signs, what it sends and what it remembers, by stepping it
 * through simulated time. Most of the tests write a schedule, begin the service, let it settle,
 * and then change one thing: the clock, the values, the schedule or a sign's health. The results
 * are read from the link's record, the log and the stored state. A table at the end checks the
 * retry waits by themselves.
 */
#include "tests/sign_service/sign_service_fixture.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <sstream>

namespace lum::service {
namespace {

using namespace fixture;

TEST_F(SignServiceTest, SendsEachProgramAtTheMomentTheScheduleSays) {
    AddSign("hall");
    const auto morning = Document("morning.abc", Text("Morning"));
    const auto day = Document("day.abc", Text("Day"));
    // An entry's end is exclusive, so at 12:00 exactly the first no longer holds and the second
    // does, with neither a gap nor an overlap.
    file.current.entries = {{"hall", morning, kMorning, kMorning + std::chrono::hours(4)},
                            {"hall", day, kMorning + std::chrono::hours(4)}};
    Begin();

    // The time returned is the next moment the service has something to do: at 07:50 that is the
    // 08:00 entry, which comes well before the next clock setting.
    EXPECT_EQ(Settle(), kMorning);
    EXPECT_TRUE(signs.Programs().empty()) << "nothing is scheduled before eight";
    EXPECT_EQ(signs.Clocks(), std::vector<std::string>{"port-hall"});

    clock.Set(kMorning);
    EXPECT_EQ(Settle(), kMorning + std::chrono::hours(4));
    ASSERT_EQ(signs.Programs().size(), 1u) << log.str();
    EXPECT_EQ(signs.Programs()[0].program, Program(morning));
    EXPECT_EQ(signs.Programs()[0].at, kMorning);

    clock.Set(kMorning + std::chrono::hours(4));
    Settle();
    ASSERT_EQ(signs.Programs().size(), 2u);
    EXPECT_EQ(signs.Programs()[1].program, Program(day));
    const auto record = state->Find("hall");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->document, day.string());
    EXPECT_EQ(record->since, FormatLocal(kMorning + std::chrono::hours(4)));
}

// The second service knows what the signs hold only through the state file. It compiles the same
// documents again and finds nothing that differs from what was recorded.
TEST_F(SignServiceTest, ARestartSendsNothingTheSignsAlreadyHold) {
    AddSign("hall");
    AddSign("window");
    file.current.entries = {{"hall", Document("a.abc", Text("A"))},
                            {"window", Document("b.abc", Text("B"))}};
    Begin();
    Settle();
    ASSERT_EQ(signs.Programs().size(), 2u);
    End();
    // Clears the link's record, so that the two programs of the first run are not counted against
    // the second.
    signs.Forget();

    Begin();
    Settle();
    EXPECT_TRUE(signs.Programs().empty());
}

TEST_F(SignServiceTest, ADeadSignIsTriedAgainWithGrowingWaitsWhileTheOthersReceive) {
    AddSign("hall");
    AddSign("dead");
    file.current.entries = {{"hall", Document("a.abc", Text("A"))},
                            {"dead", Document("b.abc", Text("B"))}};
    signs.SetDead("port-dead", true);
    Begin();
    std::vector<TimePoint> attempts;
    // Each round ends in one failed attempt and moves the clock to the retry time. The attempts
    // fall at 07:50:00, 07:50:30, 07:51:30 and 07:53:30; the fifth, at 07:57:30, comes after the
    // loop, when the sign answers again.
    for (int i = 0; i < 4; ++i) {
        const std::optional<TimePoint> next = Settle();
        ASSERT_TRUE(next);
        clock.Set(*next);
    }
    signs.SetDead("port-dead", false);
    Settle();

    // Programs holds completed transfers and Attempts holds failed ones too, so the sign that was
    // dead counts one program here but five attempts below.
    EXPECT_EQ(CountTo("port-hall"), 1u);
    EXPECT_EQ(CountTo("port-dead"), 1u);
    for (const SentProgram& a : signs.Attempts())
        if (a.port == "port-dead")
            attempts.push_back(a.at);
    ASSERT_EQ(attempts.size(), 5u);
    using std::chrono::seconds;
    EXPECT_EQ(attempts[1] - attempts[0], seconds(30));
    EXPECT_EQ(attempts[2] - attempts[1], seconds(60));
    EXPECT_EQ(attempts[3] - attempts[2], seconds(120));
    EXPECT_EQ(attempts[4] - attempts[3], seconds(240));
    EXPECT_NE(log.str().find("dead: failed: port-dead: no answer; next attempt in 30 s"),
              std::string::npos)
        << log.str();
    // A success ends the row of failures but keeps the words of the last one.
    EXPECT_EQ(state->Find("dead")->failuresInRow, 0);
    EXPECT_EQ(state->Find("dead")->lastFailure, "port-dead: no answer");
}

// A transfer that broke off leaves the sign with part of a program: the
// program it held before is sent again when the schedule returns to it.
TEST_F(SignServiceTest, AfterABrokenTransferTheFormerProgramIsSentAgain) {
    AddSign("hall");
    const auto a = Document("a.abc", Text("A"));
    const auto b = Document("b.abc", Text("B"));
    file.current.entries = {{"hall", a, TimePoint::min(), kMorning},
                            {"hall", b, kMorning, kMorning + std::chrono::hours(1)},
                            {"hall", a, kMorning + std::chrono::hours(1)}};
    Begin();
    Settle();
    ASSERT_EQ(CountTo("port-hall"), 1u);
    signs.SetBreaking("port-hall", true);
    clock.Set(kMorning);
    Settle();
    signs.SetBreaking("port-hall", false);
    // An empty hash means that the sign's content is unknown. Had the hash of A stayed, the
    // service would take A as already held at 09:00 and send nothing.
    EXPECT_EQ(state->Find("hall")->programSha256, "");
    clock.Set(kMorning + std::chrono::hours(1));
    Settle();
    // Both are transfers of A, before 08:00 and at 09:00; the broken transfer of B is not among
    // them.
    EXPECT_EQ(CountTo("port-hall"), 2u);
    EXPECT_EQ(ProgramsTo("port-hall"), Program(a));
}

TEST_F(SignServiceTest, AValueChangeResendsOnlyToSignsWhoseDocumentsUseTheField) {
    AddSign("rates");
    AddSign("plain");
    AddSign("other");
    file.current.values = dir.path() / "fields.json";
    writeFile(file.current.values, R"({"usd": "92,50", "eur": "99,10"})");
    // The comma joins two items of the JSON list, so this document holds a text followed by a
    // field.
    file.current.entries = {{"rates", Document("rates.abc", Text("USD ") + "," + Field("usd"))},
                            {"plain", Document("plain.abc", Text("Hello"))},
                            {"other", Document("eur.abc", Field("eur"))}};
    Begin();
    Settle();
    ASSERT_EQ(signs.Programs().size(), 3u);
    signs.Forget();

    // Only `usd` changes. The sign showing `eur` has a document with a field too, so a resend to
    // every sign with fields would fail the count below.
    writeFile(file.current.values, R"({"usd": "93,00", "eur": "99,10"})");
    service->ValuesChanged();
    Settle();
    ASSERT_EQ(signs.Programs().size(), 1u);
    EXPECT_EQ(signs.Programs()[0].port, "port-rates");
    EXPECT_EQ(signs.Programs()[0].program, Program(dir.path() / "rates.abc"));
}

TEST_F(SignServiceTest, AReadScheduleTakesEffectAtOnce) {
    AddSign("hall");
    file.current.entries = {{"hall", Document("a.abc", Text("A"))}};
    Begin();
    Settle();
    // The clock stays where it is, so the new program can only come from the reload and not from
    // an entry falling due.
    file.current.entries = {{"hall", Document("b.abc", Text("B"))}};
    service->Reload();
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), Program(dir.path() / "b.abc"));
}

TEST_F(SignServiceTest, AFileThatNoLongerReadsKeepsTheOldScheduleRunning) {
    AddSign("hall");
    // The first entry that holds the moment wins: at 07:50 that is b.abc, which has no bounds, and
    // from 08:00 it is a.abc. The change at 08:00 then shows that the old schedule still runs,
    // rather than just its last program staying on the sign.
    file.current.entries = {{"hall", Document("a.abc", Text("A")), kMorning},
                            {"hall", Document("b.abc", Text("B"))}};
    Begin();
    Settle();
    file.brokenBecause = "schedule.toml:3: a sign without a port";
    service->Reload();
    EXPECT_NE(log.str().find("schedule.toml:3: a sign without a port; the schedule read before "
                             "keeps running"),
              std::string::npos)
        << log.str();
    clock.Set(kMorning);
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), Program(dir.path() / "a.abc"));
}

TEST_F(SignServiceTest, ADocumentWithAnErrorLeavesTheSignWithWhatItHolds) {
    AddSign("hall");
    // No values file is set, so the field named here has no value and the document does not
    // compile.
    file.current.entries = {{"hall", Document("a.abc", Field("nothing"))}};
    Begin();
    Settle();
    EXPECT_TRUE(signs.Programs().empty());
    // The check's own log line, as `lumtool compile` writes it.
    EXPECT_NE(log.str().find("hall: " + (dir.path() / "a.abc").string() + ": item 1: "),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("nothing"), std::string::npos) << log.str();
}

TEST_F(SignServiceTest, EachSignsClockIsSetAtStartAndAgainADayLater) {
    AddSign("hall");
    Begin();
    // With no entries in the schedule, the next clock setting is the only thing left to wait for.
    EXPECT_EQ(Settle(), clock.Now() + kClockEvery);
    clock.Set(clock.Now() + kClockEvery);
    Settle();
    EXPECT_EQ(signs.Clocks().size(), 2u);
}

struct RetryRow {
    std::string name;
    int failures;
    std::chrono::seconds wait;
};
LUM_TEST_NAMED_ROWS(RetryRow)

class RetryWaits : public ::testing::TestWithParam<RetryRow> {};

// The wait is 30 s doubled for each failure after the first: the fifth gives 30 * 16 = 480 s, and
// the sixth would give 960 s but is held at 600 s. The hundredth shows that the limit still holds
// where plain doubling would long have overflowed.
TEST_P(RetryWaits, DoubleUpToTenMinutes) {
    EXPECT_EQ(RetryWait(GetParam().failures), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Failures, RetryWaits,
                         ::testing::Values(RetryRow{"first", 1, std::chrono::seconds(30)},
                                           RetryRow{"second", 2, std::chrono::seconds(60)},
                                           RetryRow{"fifth", 5, std::chrono::seconds(480)},
                                           RetryRow{"sixth_reaches_the_longest", 6,
                                                    std::chrono::seconds(600)},
                                           RetryRow{"hundredth", 100, std::chrono::seconds(600)}),
                         test::caseName);

} // namespace
} // namespace lum::service
