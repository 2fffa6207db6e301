/*
 * Puts notices and field values through a running SignService and compares the programs that
 * reached the ports with programs compiled separately. The fixtures start the service at kMorning
 * and settle it; a test then moves the simulated clock or makes a request, and settles again
 * before it looks at what was sent. One half covers notices going ahead of the schedule, their
 * limits and refusals, the other covers writing values, resending and failed reloads. Counts of
 * programs include those sent during SetUp.
 */
#include "service/runner/notice.h"
#include "service/runner/program_hash.h"
#include "tests/sign_service/sign_service_fixture.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::service {
namespace {

using namespace fixture;
using std::chrono::minutes;
using std::chrono::seconds;

// Both signs play the same document with no time limits, and SetUp sends it to each. A count of 1
// for a port therefore means that nothing was sent after SetUp.
class NoticeTest : public SignServiceTest {
protected:
    void SetUp() override {
        AddSign("hall");
        AddSign("window");
        scheduled = Document("a.abc", Text("A"));
        file.current.entries = {{"hall", scheduled}, {"window", scheduled}};
        clock.Set(kMorning);
        Begin();
        Settle();
    }
    static NoticeRequest Notice(const std::string& text, int secs = 60) {
        NoticeRequest n;
        n.text = text;
        n.seconds = secs;
        return n;
    }
    // Compiles the notice with no field values, giving the bytes a port is expected to receive for
    // it.
    static std::vector<std::uint8_t> NoticeProgram(const NoticeRequest& n) {
        return CompileDocument(NoticeDocument(n), "notice", {}, {}).program;
    }
    // The result refers into the snapshot passed in. When that snapshot is a temporary, copy the
    // state or finish reading it within the same statement. An unknown name throws, which fails
    // the test.
    const SignState& StateOf(const ServiceSnapshot& s, const std::string& sign) {
        for (const SignSnapshot& one : s.signs)
            if (one.state.name == sign)
                return one.state;
        throw std::runtime_error("no sign " + sign);
    }

    std::filesystem::path scheduled;
};

TEST_F(NoticeTest, GoesAheadOfTheScheduleAndTheDocumentReturnsAfterItsSeconds) {
    const NoticeRequest notice = Notice("Closed at noon", 90);
    ASSERT_TRUE(service->PostNotice("hall", notice));
    // Settle gives the next moment at which the service has something to do, here the notice's
    // end.
    EXPECT_EQ(Settle(), kMorning + seconds(90));
    EXPECT_EQ(ProgramsTo("port-hall"), NoticeProgram(notice));
    EXPECT_EQ(CountTo("port-window"), 1u) << "another sign keeps its schedule";
    const SignState during = StateOf(service->Snapshot(), "hall");
    ASSERT_TRUE(during.notice);
    EXPECT_EQ(during.notice->text, "Closed at noon");
    EXPECT_EQ(during.notice->until, FormatLocal(kMorning + seconds(90)));
    // While the notice is up the hash is that of the notice's program, not of the scheduled
    // document.
    EXPECT_EQ(during.programSha256, ProgramSha256(NoticeProgram(notice)));

    // The end is exclusive: at 89 seconds the notice is still there, at exactly 90 the document is
    // back.
    clock.Set(kMorning + seconds(89));
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), NoticeProgram(notice));
    clock.Set(kMorning + seconds(90));
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), Program(scheduled));
    EXPECT_FALSE(StateOf(service->Snapshot(), "hall").notice);
}

TEST_F(NoticeTest, EffectSpeedAndColourAreThoseAsked) {
    NoticeRequest plain = Notice("Sale");
    NoticeRequest styled = plain;
    styled.effect = 5;
    styled.speed = 3;
    styled.colour = 0xFF0000;
    const ControlResult posted = service->PostNotice("hall", styled);
    ASSERT_TRUE(posted) << posted.message;
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), NoticeProgram(styled));
    // Guards the comparison above: if the compiler ignored effect, speed and colour, both sides
    // would still be equal there.
    EXPECT_NE(NoticeProgram(styled), NoticeProgram(plain));
    const document::Document doc = NoticeDocument(styled);
    const auto& items = doc.paragraphs.at(0).items;
    // The styled notice becomes an effect marker, a speed marker and the text, in that order. The
    // colour is carried by the text's style, where 0xFF0000 comes out as kRed.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<document::MarkerItem>(items[0]).selected, 5);
    EXPECT_EQ(std::get<document::MarkerItem>(items[1]).kind, effectprogram::MarkerKind::Speed);
    EXPECT_EQ(doc.textStyle(std::get<document::TextItem>(items[2]).style).color, image::kRed);
}

// The first notice would run to second 600 and the second ends at 30. At 30 the scheduled document
// returns, not the rest of the first notice.
TEST_F(NoticeTest, ASecondNoticeReplacesTheFirst) {
    ASSERT_TRUE(service->PostNotice("hall", Notice("First", 600)));
    const NoticeRequest second = Notice("Second", 30);
    ASSERT_TRUE(service->PostNotice("hall", second));
    EXPECT_EQ(Settle(), kMorning + seconds(30)) << "the first notice's end is gone";
    EXPECT_EQ(ProgramsTo("port-hall"), NoticeProgram(second));
    EXPECT_EQ(StateOf(service->Snapshot(), "hall").notice->text, "Second");
    clock.Set(kMorning + seconds(30));
    Settle();
    EXPECT_EQ(ProgramsTo("port-hall"), Program(scheduled));
}

// The minute slides with the clock. Notices go at seconds 0, 1, 2 and so on until the limit is
// reached. At second 59 the first still counts; at 60 it drops out and makes room for exactly one,
// because the notice of second 1 counts until 61.
TEST_F(NoticeTest, TheEleventhInAMinuteIsRefusedAndOneIsTakenAgainAMinuteAfterTheFirst) {
    for (int i = 0; i < kNoticesPerMinute; ++i) {
        clock.Set(kMorning + seconds(i));
        ASSERT_TRUE(service->PostNotice("hall", Notice("N" + std::to_string(i))));
    }
    EXPECT_EQ(service->PostNotice("hall", Notice("more")).error, ControlError::TooManyNotices);
    EXPECT_TRUE(service->PostNotice("window", Notice("elsewhere"))) << "counted per sign";
    clock.Set(kMorning + seconds(59));
    EXPECT_EQ(service->PostNotice("hall", Notice("more")).error, ControlError::TooManyNotices);
    clock.Set(kMorning + minutes(1));
    EXPECT_TRUE(service->PostNotice("hall", Notice("again")));
    EXPECT_EQ(service->PostNotice("hall", Notice("more")).error, ControlError::TooManyNotices)
        << "the second one of the first minute still counts";
}

TEST_F(NoticeTest, ARefusedNoticeIsNotCounted) {
    // As many refusals as the limit allows notices: if they were counted, the good notice after
    // them would be refused too.
    for (int i = 0; i < kNoticesPerMinute; ++i)
        ASSERT_FALSE(service->PostNotice("hall", Notice("")));
    EXPECT_TRUE(service->PostNotice("hall", Notice("ok")));
}

struct BadNotice {
    std::string name;
    std::string sign;
    NoticeRequest notice;
    ControlError error;
};
LUM_TEST_NAMED_ROWS(BadNotice)

NoticeRequest With(std::function<void(NoticeRequest&)> change) {
    // Starts from a request that is otherwise acceptable, so that the one change a row makes is
    // the only cause of its refusal.
    NoticeRequest n;
    n.text = "Text";
    change(n);
    return n;
}

class BadNotices : public NoticeTest, public ::testing::WithParamInterface<BadNotice> {};

TEST_P(BadNotices, AreRefusedAndNothingIsSent) {
    const BadNotice& c = GetParam();
    const ControlResult r = service->PostNotice(c.sign, c.notice);
    EXPECT_EQ(r.error, c.error);
    EXPECT_FALSE(r.message.empty());
    Settle();
    // The single program is the one from SetUp. The hall sign is looked at even in the row that
    // asks for an unknown sign, to show that the request did not land elsewhere.
    EXPECT_EQ(CountTo("port-hall"), 1u);
    EXPECT_FALSE(StateOf(service->Snapshot(), "hall").notice);
}

// Limits are tried one step past their end. Effects and speeds count from 0, so the count itself
// is the first bad number; 0x1000000 is one more than white, 0xFFFFFF. The colour 0x00FF00 is
// within that range and is refused all the same, because the sign cannot show it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNotices,
    ::testing::Values(
        BadNotice{"empty_text", "hall", With([](auto& n) { n.text.clear(); }),
                  ControlError::BadValue},
        BadNotice{"text_too_long", "hall", With([](auto& n) {
                      // One character over; the longest text allowed is posted successfully in
                      // EveryOutputEffectAndTheLongestTextCompile.
                      n.text = std::string(document::kMaxFieldValueLength + 1, 'x');
                  }),
                  ControlError::BadValue},
        BadNotice{"control_character", "hall", With([](auto& n) { n.text = "a\x1b[2Jb"; }),
                  ControlError::BadValue},
        BadNotice{"not_utf8", "hall", With([](auto& n) { n.text = "\xff"; }),
                  ControlError::BadValue},
        BadNotice{"negative_effect", "hall", With([](auto& n) { n.effect = -1; }),
                  ControlError::BadValue},
        BadNotice{"effect_past_the_last", "hall",
                  With([](auto& n) { n.effect = effectprogram::kOutputEffectCount; }),
                  ControlError::BadValue},
        BadNotice{"no_seconds", "hall", With([](auto& n) { n.seconds = 0; }),
                  ControlError::BadValue},
        BadNotice{"longer_than_a_day", "hall",
                  With([](auto& n) { n.seconds = kLongestNotice + 1; }), ControlError::BadValue},
        BadNotice{"speed_past_the_last", "hall",
                  With([](auto& n) { n.speed = effectprogram::kSpeedCount; }),
                  ControlError::BadValue},
        BadNotice{"colour_past_white", "hall", With([](auto& n) { n.colour = 0x1000000; }),
                  ControlError::BadValue},
        BadNotice{"colour_the_sign_cannot_show_refused_by_the_check", "hall",
                  With([](auto& n) { n.colour = 0x00FF00; }), ControlError::BadValue},
        BadNotice{"unknown_sign", "lobby", With([](auto&) {}), ControlError::UnknownSign}),
    test::caseName);

TEST_F(NoticeTest, EveryOutputEffectAndTheLongestTextCompile) {
    for (int effect = 0; effect < static_cast<int>(effectprogram::kOutputEffectCount); ++effect) {
        NoticeRequest n = Notice(std::string(document::kMaxFieldValueLength, 'x'), kLongestNotice);
        n.effect = effect;
        // Each notice goes a minute after the one before, so the limit per minute never refuses
        // one. With the clock standing still, the loop would fail as soon as it had used up the
        // allowance.
        clock.Set(kMorning + minutes(effect));
        EXPECT_TRUE(service->PostNotice("hall", n)) << effect;
    }
}

TEST_F(NoticeTest, SignStateShowsTheEntryItsNextChangeAndTheLastUpload) {
    // SetUp has already started the service, so it is ended before the schedule is changed and
    // then started again with the new entries.
    End();
    const auto later = Document("b.abc", Text("B"));
    // An entry's number is its place in this list, from 1. For hall, entry 1 is chosen until 30
    // minutes past kMorning, though entry 2 has no limits and fits as well; after that entry 2
    // takes over. The door sign's only entry is the fourth.
    file.current.entries = {{"hall", scheduled, TimePoint::min(), kMorning + minutes(30)},
                            {"hall", later},
                            {"window", scheduled},
                            {"door", scheduled}};
    AddSign("door");
    signs.SetDead("port-door", true);
    Begin();
    Settle();
    const ServiceSnapshot s = service->Snapshot();
    const SignState& hall = StateOf(s, "hall");
    EXPECT_EQ(hall.port, "port-hall");
    EXPECT_EQ(hall.entryLine, 1);
    EXPECT_EQ(hall.document, "a.abc");
    EXPECT_EQ(hall.nextChange, FormatLocal(kMorning + minutes(30)));
    EXPECT_EQ(hall.lastUpload, "ok") << "received at the first start";
    EXPECT_EQ(hall.programSha256, ProgramSha256(Program(scheduled)));
    EXPECT_EQ(*s.signs[0].program, Program(scheduled));
    const SignState& door = StateOf(s, "door");
    EXPECT_EQ(door.entryLine, 4);
    EXPECT_EQ(door.nextChange, "") << "its document never changes";
    EXPECT_EQ(door.lastUpload, "failed");
    // The failed try carries the simulated time, which has not moved since kMorning.
    EXPECT_EQ(door.lastUploadAt, FormatLocal(kMorning));
    EXPECT_FALSE(door.lastError.empty());

    clock.Set(kMorning + minutes(30));
    Settle();
    const SignState after = StateOf(service->Snapshot(), "hall");
    EXPECT_EQ(after.entryLine, 2);
    EXPECT_EQ(after.document, "b.abc");
    EXPECT_EQ(after.since, FormatLocal(kMorning + minutes(30)));
    EXPECT_EQ(after.nextChange, "");
}

// Sets up three kinds of field: usd is shown by hall now, eur belongs to a document that window
// plays only five hours later, and spare is in the values file but in no document.
class ValueTest : public SignServiceTest {
protected:
    void SetUp() override {
        AddSign("hall");
        AddSign("window");
        file.current.values = dir.path() / "fields.json";
        writeFile(file.current.values, R"({"usd": "92,50", "spare": "1"})");
        usd = Document("usd.abc", Field("usd"));
        // Field and Text each give one item of the document's list, hence the comma between them.
        eur = Document("eur.abc", Field("eur") + ", " + Text(" EUR"));
        file.current.entries = {{"hall", usd}, {"window", Document("text.abc", Text("W"))}};
        // Not playing now, yet its field is known.
        file.current.entries.push_back({"window", eur, kMorning + std::chrono::hours(5)});
        clock.Set(kMorning);
        Begin();
        Settle();
        // One program for each sign; the counts in the tests below build on these two.
        ASSERT_EQ(signs.Programs().size(), 2u) << log.str();
    }
    std::filesystem::path usd;
    std::filesystem::path eur;
};

TEST_F(ValueTest, IsWrittenIntoTheFileAndResendsOnlySignsThatUseTheField) {
    ASSERT_TRUE(service->SetValue("usd", "93,00"));
    // The whole file is compared, to show that writing one field keeps the others.
    EXPECT_EQ(document::loadFieldValues(file.current.values),
              (document::FieldValues{{"usd", "93,00"}, {"spare", "1"}}));
    Settle();
    EXPECT_EQ(CountTo("port-hall"), 2u);
    EXPECT_EQ(ProgramsTo("port-hall"), Program(usd));
    EXPECT_EQ(CountTo("port-window"), 1u);
    // The file's change, seen later, sends nothing more.
    service->ValuesChanged();
    Settle();
    // Two programs from SetUp and one resent to hall. The service already has the value it wrote
    // itself, so being told of the file's change adds no fourth.
    EXPECT_EQ(signs.Programs().size(), 3u);
    EXPECT_EQ(service->Snapshot().values.at("usd"), "93,00");
}

TEST_F(ValueTest, KnowsFieldsOfTheFileAndOfEveryDocument) {
    const auto values = service->Snapshot().values;
    // The field eur is listed although the file has no value for it, because a scheduled document
    // uses it.
    EXPECT_EQ(values,
              (std::map<std::string, std::string>{{"eur", ""}, {"spare", "1"}, {"usd", "92,50"}}));
    EXPECT_TRUE(service->SetValue("eur", "99,10")) << "used by a document that plays later";
    EXPECT_TRUE(service->SetValue("spare", "2")) << "in the file, used by no document";
    Settle();
    // Both values are accepted, yet the count stays at the two programs from SetUp.
    EXPECT_EQ(signs.Programs().size(), 2u) << "no sign plays either now";
}

TEST_F(ValueTest, RefusesUnknownFieldsAndBadValues) {
    EXPECT_EQ(service->SetValue("gbp", "1").error, ControlError::UnknownField);
    EXPECT_EQ(service->SetValue("usd", "1\n2").error, ControlError::BadValue);
    EXPECT_EQ(service->SetValue("usd", std::string(document::kMaxFieldValueLength + 1, '9')).error,
              ControlError::BadValue);
    // A refused value must not reach the file, so the value written in SetUp is still there.
    EXPECT_EQ(document::loadFieldValues(file.current.values).at("usd"), "92,50");
}

TEST_F(ValueTest, WithoutAValuesFileNoValueIsKept) {
    End();
    // The path is cleared between End and Begin, so the service starts with nowhere to write
    // values.
    file.current.values.clear();
    Begin();
    const ControlResult r = service->SetValue("usd", "1");
    EXPECT_EQ(r.error, ControlError::Unavailable);
    EXPECT_NE(r.message.find("no values file"), std::string::npos) << r.message;
}

TEST_F(ValueTest, AFailedReloadIsShownAndRefusesRequestsUntilAGoodOne) {
    {
        // The lock has a block of its own so that it is released before Reload, which runs the
        // loader.
        std::lock_guard lock(file.mutex);
        file.brokenBecause = "schedule.toml:3: show: no [[show]] entry";
    }
    service->Reload();
    EXPECT_EQ(service->Snapshot().reloadProblem, "schedule.toml:3: show: no [[show]] entry");
    EXPECT_EQ(service->SetValue("usd", "1").error, ControlError::Unavailable);
    // This request has no text, which is a BadValue when the schedule is good. Getting Unavailable
    // shows that the failed reload is looked at before the notice itself.
    EXPECT_EQ(service->PostNotice("hall", {}).error, ControlError::Unavailable);
    {
        std::lock_guard lock(file.mutex);
        file.brokenBecause.clear();
    }
    service->Reload();
    EXPECT_EQ(service->Snapshot().reloadProblem, "");
    // The same request that was refused above is taken once a reload has succeeded.
    EXPECT_TRUE(service->SetValue("usd", "1"));
}

} // namespace
} // namespace lum::service
