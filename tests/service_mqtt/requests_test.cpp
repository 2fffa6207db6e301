/*
 * Plays a home automation system that publishes to the bridge's request topics, and checks which
 * calls arrive at the fake control. A notice on a sign's message topic becomes one recorded
 * notice, and a value on a data topic becomes one SetValue call. Publish returns when the broker
 * has the message, which says nothing of the bridge, so each test waits for a recorded call, a log
 * line or a published state. Where nothing should happen, a good request is sent last and serves
 * as the marker that the earlier ones were dealt with.
 */
#include "tests/service_mqtt/bridge_fixture.h"
#include "tests/support/named_case.h"

// Requests published on the broker reach the service, as a home automation
// system sends them; what the service cannot use is dropped and logged.
namespace lum::test {
namespace {

// One payload and the notice expected from it; the numbers are what the service must receive, also
// where the payload leaves them out.
struct NoticeCase {
    std::string name;
    std::string payload;
    std::string text;
    int effect;
    int seconds;
};
LUM_TEST_NAMED_ROWS(NoticeCase)

class NoticeTest : public BridgeTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, ReachesTheSignWithItsEffectAndSeconds) {
    StartAll();
    TestClient client(broker_->port(), "lumcraft8-automation");
    client.Publish("lumcraft8/hall/message", GetParam().payload);
    ASSERT_TRUE(WaitUntil([&] { return !control_.Notices().empty(); }, [] {}));
    const auto notices = control_.Notices();
    // One message must give exactly one call; a request handled twice would show here.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].sign, "hall");
    EXPECT_EQ(notices[0].notice.text, GetParam().text);
    EXPECT_EQ(notices[0].notice.effect, GetParam().effect);
    EXPECT_EQ(notices[0].notice.seconds, GetParam().seconds);
}

// The Cyrillic texts also check that UTF-8 comes through the JSON unchanged.
INSTANTIATE_TEST_SUITE_P(
    Payloads, NoticeTest,
    ::testing::Values(NoticeCase{"text_effect_and_seconds",
                                 R"({"text": "Пожарная тревога", "effect": 5, "seconds": 60})",
                                 "Пожарная тревога", 5, 60},
                      NoticeCase{"text_alone_takes_effect_1_for_300_seconds", R"({"text": "Обед"})",
                                 "Обед", 1, 300}),
    caseName);

// `logged` is only the reason; the test puts the common beginning with the topic in front of it.
struct BadCase {
    std::string name;
    std::string payload;
    bool retained;
    std::string logged;
};
LUM_TEST_NAMED_ROWS(BadCase)

class BadNoticeTest : public BridgeTest, public ::testing::WithParamInterface<BadCase> {};

// A good notice after the bad one shows that the bridge went on, and that
// the bad one never reached the service.
TEST_P(BadNoticeTest, IsDroppedAndLoggedAndTheNextOneGoesThrough) {
    StartAll();
    TestClient client(broker_->port(), "lumcraft8-automation");
    client.Publish("lumcraft8/hall/message", GetParam().payload, GetParam().retained);
    // Publish waited for the bad message to be acknowledged, and MQTT keeps the order within a
    // topic. Once "after" has reached the control, the bad message has therefore had its turn.
    client.Publish("lumcraft8/hall/message", R"({"text": "after"})");
    ASSERT_TRUE(WaitUntil([&] { return !control_.Notices().empty(); }, [] {}));
    ASSERT_TRUE(WaitLogged("dropped a message on lumcraft8/hall/message: " + GetParam().logged));
    const auto notices = control_.Notices();
    // A count of 1 with the text "after" rules out that the bad notice was passed on in some
    // repaired form.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].notice.text, "after");
}

// The sizes are chosen to be just wrong enough: 9999999999 is a valid JSON integer but exceeds
// 2147483647, the largest 32-bit int. The last body has 65536 letters and 12 characters around
// them, 65548 bytes in all, and is valid JSON, so only its length can be the reason for dropping
// it.
INSTANTIATE_TEST_SUITE_P(
    Payloads, BadNoticeTest,
    ::testing::Values(
        BadCase{"not_json", "Fire!", false, "the body is not JSON"},
        BadCase{"empty", "", false, "the body is not JSON"},
        BadCase{"text_a_number", R"({"text": 5})", false, "\"text\" must be a string"},
        BadCase{"effect_a_fraction", R"({"text": "x", "effect": 1.5})", false,
                "\"effect\" must be an integer"},
        BadCase{"seconds_beyond_an_int", R"({"text": "x", "seconds": 9999999999})", false,
                "\"seconds\" is out of range"},
        // The same body as the HTTP API's: a misspelt key is a
        // fault worth seeing, not a default taken silently.
        BadCase{"an_unknown_key", R"({"text": "x", "from": "node-red"})", false,
                "unknown key \"from\""},
        BadCase{"over_64_KiB", R"({"text": ")" + std::string(64 * 1024, 'x') + R"("})", false,
                "more than 64 KiB"}),
    caseName);

// A notice someone left retained on the broker would come back at every
// start of the service: it is the past's, not shown.
TEST_F(BridgeTest, RetainedNoticeFromBeforeIsNotShown) {
    // The broker runs alone at first, so the notice is already stored when the bridge subscribes
    // and comes to it with the retain flag set.
    StartBroker();
    {
        TestClient client(broker_->port(), "lumcraft8-automation");
        client.Publish("lumcraft8/hall/message", R"({"text": "old alarm"})", true);
    }
    watcher_ = Watch();
    StartBridge();
    // The old notice must be seen to be dropped before the new one is sent; after that, any notice
    // recorded can be told apart by its text.
    ASSERT_TRUE(WaitLogged("dropped a message on lumcraft8/hall/message: a retained notice"));
    // The id can be used again because the first client has disconnected; a broker closes the
    // older of two connections with the same id.
    TestClient client(broker_->port(), "lumcraft8-automation");
    client.Publish("lumcraft8/hall/message", R"({"text": "now"})");
    ASSERT_TRUE(WaitUntil([&] { return !control_.Notices().empty(); }, [] {}));
    ASSERT_EQ(control_.Notices().size(), 1u);
    EXPECT_EQ(control_.Notices()[0].notice.text, "now");
}

TEST_F(BridgeTest, ValueSetsTheFieldAndIsPublishedBack) {
    StartAll();
    TestClient client(broker_->port(), "lumcraft8-automation");
    client.Publish("lumcraft8/data/usd", "93,00");
    // The field starts at "92,50", so this payload cannot be the publication from the start; it
    // has to come from the request.
    ASSERT_TRUE(WaitFor("lumcraft8/data/usd/state", "93,00"));
    const auto calls = control_.SetValueCalls();
    // The bridge's own publication on the state topic must not come back to it as another request,
    // which would make a second call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"usd", "93,00"}));
}

TEST_F(BridgeTest, UnknownSignAndFieldAreDroppedAndLogged) {
    StartAll();
    TestClient client(broker_->port(), "lumcraft8-automation");
    client.Publish("lumcraft8/lobby/message", R"({"text": "x"})");
    client.Publish("lumcraft8/data/gbp", "110,00");
    // The valid notice goes last: when it has arrived, the two requests before it have been sent
    // and should have left no call behind.
    client.Publish("lumcraft8/hall/message", R"({"text": "after"})");
    ASSERT_TRUE(WaitUntil([&] { return !control_.Notices().empty(); }, [] {}));
    EXPECT_TRUE(WaitLogged("dropped a message on lumcraft8/lobby/message: no sign lobby"));
    EXPECT_TRUE(WaitLogged("dropped a message on lumcraft8/data/gbp: no field gbp"));
    EXPECT_EQ(control_.Notices().size(), 1u);
    // The refusal comes before the service is asked to set anything, so the unknown field leaves
    // no call.
    EXPECT_TRUE(control_.SetValueCalls().empty());
}

} // namespace
} // namespace lum::test
