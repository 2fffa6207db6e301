/*
 * Checks the retained messages from the side of the broker's clients. The tests change signs and
 * values in the fake control and wait for the bridge to publish the difference. The fixture's
 * watcher is subscribed throughout and sees every step; a client that subscribes late sees only
 * what the broker has stored. An empty payload on a topic means that its retained message is being
 * deleted, and the tests for removed signs, fields and leftovers look for exactly that.
 */
#include "tests/service_mqtt/bridge_fixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

// What the bridge keeps retained on the broker: each sign's state, Home
// Assistant's discovery, and the service's availability.
namespace lum::test {
namespace {

using nlohmann::json;

// Counts over everything the client has received since it subscribed, so a repeated publication
// shows even when its payload is the same.
std::size_t CountOn(const TestClient& client, const std::string& topic) {
    const auto all = client.All();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const TestClient::Received& r) { return r.topic == topic; }));
}

// Waits until a client that subscribes now has the retained messages of
// `topics` (the broker sends them at once on subscribing).
bool RetainedFor(TestClient& client, const std::vector<std::string>& topics) {
    // The topics may arrive in any order and at different times, so each poll looks through a
    // fresh copy of all messages until none of the topics is missing.
    return WaitUntil(
        [&] {
            return std::all_of(topics.begin(), topics.end(), [&](const std::string& topic) {
                const auto all = client.All();
                return std::any_of(all.begin(), all.end(), [&](const TestClient::Received& r) {
                    // The broker sets the retain flag on stored messages it sends for a new
                    // subscription, and clears it on those it forwards to a client already
                    // subscribed. The flag therefore proves that the message was stored.
                    return r.topic == topic && r.retained;
                });
            });
        },
        [] {});
}

const std::string kHallNotice = "homeassistant/text/lumcraft8/sign_hall_notice/config";
const std::string kHallSensor = "homeassistant/sensor/lumcraft8/sign_hall/config";
const std::string kWindowNotice = "homeassistant/text/lumcraft8/sign_window_notice/config";
const std::string kWindowSensor = "homeassistant/sensor/lumcraft8/sign_window/config";
const std::string kUsdField = "homeassistant/text/lumcraft8/field_usd/config";
const std::string kEurField = "homeassistant/text/lumcraft8/field_eur/config";

TEST_F(BridgeTest, StateIsRetainedAndRepublishedOnlyWhereItChanged) {
    StartAll();
    // This client joins after the bridge was started and does not rely on having seen the
    // publication itself.
    TestClient late(broker_->port(), "lumcraft8-late");
    late.Subscribe("lumcraft8/hall/state");
    ASSERT_TRUE(RetainedFor(late, {"lumcraft8/hall/state"}));
    const json first = json::parse(*late.Last("lumcraft8/hall/state"));
    EXPECT_EQ(first["name"], "hall");
    EXPECT_EQ(first["document"], "morning.abc");
    EXPECT_EQ(first["entry"], 12);
    EXPECT_EQ(first["since"], "2027-01-04T08:00:00");

    control_.SetSigns({TestSign("hall", "lunch.abc"), TestSign("window")});
    // The bridge publishes on its own time, so the test polls for the new document. Last gives
    // nothing until a first message has come, hence the check before parsing.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto last = watcher_->Last("lumcraft8/hall/state");
            return last && json::parse(*last)["document"] == "lunch.abc";
        },
        [] {}));
    // A later change's publication behind it shows the round that carried
    // lunch.abc did not send the unchanged window again.
    auto hall = TestSign("hall", "lunch.abc");
    hall.notice = service::NoticeState{"Обед", 3, "2027-01-04T12:05:00"};
    control_.SetSigns({hall, TestSign("window")});
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto last = watcher_->Last("lumcraft8/hall/state");
            return last && !json::parse(*last)["notice"].is_null();
        },
        [] {}));
    // One publication from the start and none from the two changes of hall: the count stays at 1.
    // It would be 2 or 3 if a round sent every sign again.
    EXPECT_EQ(CountOn(*watcher_, "lumcraft8/window/state"), 1u);
    EXPECT_EQ(json::parse(*watcher_->Last("lumcraft8/hall/state"))["notice"]["text"], "Обед");
}

// The retained state is what the HTTP API's GET /api/signs says of the
// sign, in its names, a failed upload's time and reason too.
TEST_F(BridgeTest, StateSaysWhatTheHttpApiSays) {
    StartAll();
    auto hall = TestSign("hall");
    hall.lastUpload = "failed";
    hall.lastUploadAt = "2027-01-04T08:00:05";
    hall.lastError = "no answer";
    hall.programSha256 = "ab12";
    control_.SetSigns({hall, TestSign("window")});
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto last = watcher_->Last("lumcraft8/hall/state");
            return last && !json::parse(*last)["lastUpload"].is_null();
        },
        [] {}));
    const json state = json::parse(*watcher_->Last("lumcraft8/hall/state"));
    // Three separate members of the sign's state become one object under "lastUpload". Comparing
    // the whole object also catches a key too many.
    EXPECT_EQ(state["lastUpload"], json::parse(R"({"result": "failed",
        "time": "2027-01-04T08:00:05", "reason": "no answer"})"));
    EXPECT_EQ(state["programSha256"], "ab12");
}

TEST_F(BridgeTest, DiscoveryAnnouncesEverySignAndField) {
    StartAll();
    TestClient ha(broker_->port(), "home-assistant");
    ha.Subscribe("homeassistant/#");
    // Two signs with a notice and a sensor each, and two fields with one entity each: 2 * 2 + 2 =
    // 6 configurations.
    ASSERT_TRUE(RetainedFor(
        ha, {kHallNotice, kHallSensor, kWindowNotice, kWindowSensor, kUsdField, kEurField}));

    const json notice = json::parse(*ha.Last(kHallNotice));
    EXPECT_EQ(notice["command_topic"], "lumcraft8/hall/message");
    // Home Assistant fills in this template and sends the result to the command topic, so it must
    // give the JSON body a notice request has. tojson adds the quotes and escapes those inside the
    // text, which plain quotes around the value would not.
    EXPECT_EQ(notice["command_template"], "{\"text\": {{ value | tojson }}}");
    EXPECT_EQ(notice["max"], 255);
    EXPECT_EQ(notice["availability_topic"], "lumcraft8/status");
    EXPECT_EQ(notice["unique_id"], "lumcraft8_sign_hall_notice");
    EXPECT_EQ(notice["device"]["identifiers"], json::array({"lumcraft8_sign_hall"}));

    const json sensor = json::parse(*ha.Last(kHallSensor));
    EXPECT_EQ(sensor["state_topic"], "lumcraft8/hall/state");
    EXPECT_EQ(sensor["json_attributes_topic"], "lumcraft8/hall/state");
    // The same device block groups both entities under one device, while their unique ids must
    // differ or Home Assistant would take only one of them.
    EXPECT_EQ(sensor["device"], notice["device"]);
    EXPECT_NE(sensor["unique_id"], notice["unique_id"]);

    const json field = json::parse(*ha.Last(kUsdField));
    EXPECT_EQ(field["command_topic"], "lumcraft8/data/usd");
    EXPECT_EQ(field["state_topic"], "lumcraft8/data/usd/state");
    EXPECT_EQ(field["max"], 255);
    // A field's state is the bare value, not JSON as a sign's state is.
    EXPECT_TRUE(WaitFor("lumcraft8/data/usd/state", "92,50"));
    EXPECT_TRUE(WaitFor("lumcraft8/status", "online"));
}

TEST_F(BridgeTest, SignAndFieldGoneFromTheScheduleLoseTheirEntities) {
    StartAll();
    ASSERT_TRUE(WaitFor(kEurField));
    // hall and usd stay as they were; window and eur are missing from the new lists, and that
    // alone must remove them.
    control_.SetSigns({TestSign("hall")});
    control_.SetValues({{"usd", "92,50"}});
    // A removed sign has three topics to clear, two configurations and its state; a removed field
    // has two, one configuration and its state.
    for (const std::string& topic :
         {kWindowNotice, kWindowSensor, kEurField, std::string("lumcraft8/window/state"),
          std::string("lumcraft8/data/eur/state")})
        EXPECT_TRUE(WaitFor(topic, "")) << topic;

    // The watcher has seen the clearing messages; a new client shows what the broker still holds
    // after them.
    TestClient ha(broker_->port(), "home-assistant");
    ha.Subscribe("homeassistant/#");
    ASSERT_TRUE(RetainedFor(ha, {kHallNotice, kHallSensor, kUsdField}));
    // Two configurations for hall and one for usd make 3. The states lie outside homeassistant/#
    // and do not count, so a fourth message would be a leftover.
    EXPECT_EQ(ha.All().size(), 3u);
}

TEST_F(BridgeTest, EntitiesAndStatesAPreviousRunLeftAreCleared) {
    StartBroker();
    const std::string oldConfig = "homeassistant/text/lumcraft8/sign_gone_notice/config";
    {
        // Plays the earlier run: it leaves three retained messages and is disconnected at the end
        // of the block, before the bridge starts.
        TestClient previous(broker_->port(), "lumcraft8-previous-run");
        previous.Publish(oldConfig, "{}", true);
        previous.Publish("lumcraft8/gone/state", "{}", true);
        // hall still exists, so this topic is still wanted. Its old content has to be replaced,
        // not cleared like the two above.
        previous.Publish(kHallNotice, "{}", true);
    }
    // Subscribing before the bridge starts lets the watcher receive the old messages first and
    // then what the bridge does about them.
    watcher_ = Watch();
    StartBridge();
    EXPECT_TRUE(WaitFor(oldConfig, ""));
    EXPECT_TRUE(WaitFor("lumcraft8/gone/state", ""));
    ASSERT_TRUE(WaitFor("lumcraft8/window/state"));
    // Neither emptied by the clean-up nor still the old "{}": the last message has to be the new
    // configuration.
    EXPECT_NE(watcher_->Last(kHallNotice), "");
    EXPECT_NE(watcher_->Last(kHallNotice), "{}");
}

TEST_F(BridgeTest, SaysOfflineWhenStopped) {
    StartAll();
    ASSERT_TRUE(WaitFor("lumcraft8/status", "online"));
    // Destroying the bridge is how the service stops here. The client below subscribes afterwards,
    // so it can only learn the status from the retained message.
    bridge_.reset();
    TestClient later(broker_->port(), "lumcraft8-later");
    later.Subscribe("lumcraft8/status");
    ASSERT_TRUE(RetainedFor(later, {"lumcraft8/status"}));
    EXPECT_EQ(later.Last("lumcraft8/status"), "offline");
    // No waiting here: the bridge is gone, so its last line must already be in the log.
    EXPECT_TRUE(Logged("MQTT: disconnected from " + broker_->url()));
}

} // namespace
} // namespace lum::test
