/*
 * Runs the bridge against a real broker process that is killed, restarted or given a login, and
 * judges the outcome by what a second client receives and by the log. Each fixture test starts the
 * broker before the bridge, because the bridge needs the broker's port in its url. Kill and Start
 * keep that port, so the same url works again after a restart. The last test needs no broker: it
 * only constructs bridges from bad settings.
 */
#include "tests/service_mqtt/bridge_fixture.h"

#include <nlohmann/json.hpp>

// The bridge's connection: a broker that goes away and comes back, and a
// broker that wants a user and a password.
namespace lum::test {
namespace {

TEST_F(BridgeTest, ReconnectsWhenTheBrokerComesBackAndPublishesAgain) {
    StartAll();
    ASSERT_TRUE(WaitLogged("MQTT: connected to " + broker_->url()));
    // The watcher is a client of the same broker, so it goes before the kill and a new one is made
    // after the restart.
    watcher_.reset();
    broker_->Kill();
    ASSERT_TRUE(WaitLogged("MQTT: disconnected from " + broker_->url()));
    // The service goes on meanwhile; what it does now is published on return.
    control_.SetSigns({TestSign("hall", "evening.abc"), TestSign("window")});
    broker_->Start();
    watcher_ = Watch();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto last = watcher_->Last("lumcraft8/hall/state");
            return last && nlohmann::json::parse(*last)["document"] == "evening.abc";
        },
        [] {}));
    // The restarted broker has kept nothing, so the status and the discovery are there only if the
    // bridge sent them again, unchanged though they are.
    EXPECT_TRUE(WaitFor("lumcraft8/status", "online"));
    EXPECT_TRUE(WaitFor("homeassistant/text/lumcraft8/sign_hall_notice/config"));
}

TEST_F(BridgeTest, ConnectsOnceTheBrokerIsThere) {
    StartBroker();
    // Starting and killing at once settles the port and leaves nobody listening on it, so the
    // bridge's first attempt has to fail.
    broker_->Kill();
    StartBridge();
    broker_->Start();
    watcher_ = Watch();
    EXPECT_TRUE(WaitFor("lumcraft8/window/state"));
    EXPECT_TRUE(WaitLogged("MQTT: connected to " + broker_->url()));
}

TEST_F(BridgeTest, LogsInWithUserAndPassword) {
    StartBroker(MosquittoBroker::Login{"sign", "s3cret-word"});
    StartBridge("sign", "s3cret-word");
    EXPECT_TRUE(WaitLogged("MQTT: connected to " + broker_->url()));
}

TEST_F(BridgeTest, WrongPasswordIsRefusedAndNeverLogged) {
    StartBroker(MosquittoBroker::Login{"sign", "s3cret-word"});
    StartBridge("sign", "wrong-word");
    EXPECT_TRUE(WaitLogged("refused the connection"));
    // Ending the bridge first puts the lines of its shutdown into the log that is searched.
    bridge_.reset();
    for (const std::string& line : Log()) {
        EXPECT_EQ(line.find("wrong-word"), std::string::npos) << line;
        EXPECT_EQ(line.find("connected to"), std::string::npos) << line;
    }
}

TEST(BridgeSettingsTest, RefusesWhatCannotWork) {
    service::testing::FakeSignControl control;
    service::mqtt::BridgeSettings settings;
    settings.broker = "tcp://127.0.0.1:1883";
    EXPECT_THROW(service::mqtt::MqttBridge(settings, control), std::invalid_argument);
    // One thing is wrong at a time: first the scheme, then the missing port, then a password
    // without a user.
    settings.broker = "mqtt://127.0.0.1";
    EXPECT_THROW(service::mqtt::MqttBridge(settings, control), std::invalid_argument);
    settings.broker = "mqtt://127.0.0.1:1883";
    settings.password = "alone";
    EXPECT_THROW(service::mqtt::MqttBridge(settings, control), std::invalid_argument);
}

} // namespace
} // namespace lum::test
