#pragma once

#include "service/mqtt/mqtt_bridge.h"
#include "tests/service_mqtt/mosquitto_broker.h"
#include "tests/service_mqtt/test_client.h"
#include "tests/support/fake_sign_control.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A broker of the test's own, a fake service with two signs and two fields,
// a client watching everything the bridge publishes, and the bridge's log.
namespace lum::test {

inline service::SignState TestSign(const std::string& name,
                                   const std::string& document = "morning.abc") {
    service::SignState sign;
    sign.name = name;
    sign.port = "/dev/ttyUSB0";
    sign.entryLine = 12;
    sign.document = document;
    sign.since = "2027-01-04T08:00:00";
    sign.nextChange = "2027-01-04T12:00:00";
    return sign;
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MosquittoBroker::Available())
            GTEST_SKIP() << "skipped: no MQTT broker at " << MosquittoBroker::kProgram
                         << " (scripts/install-deps.sh installs mosquitto and mosquitto-clients)";
        control_.SetSigns({TestSign("hall"), TestSign("window")});
        control_.SetValues({{"usd", "92,50"}, {"eur", "99,10"}});
    }

    void StartBroker(std::optional<MosquittoBroker::Login> login = {}) {
        broker_ = std::make_unique<MosquittoBroker>(dir_.path(), std::move(login));
    }

    // A client subscribed to every topic of the bridge.
    std::unique_ptr<TestClient> Watch(const std::string& id = "lumcraft8-watcher") {
        auto client = std::make_unique<TestClient>(broker_->port(), id);
        client->Subscribe("lumcraft8/#");
        client->Subscribe("homeassistant/#");
        return client;
    }

    void StartBridge(std::optional<std::string> user = {},
                     std::optional<std::string> password = {}) {
        service::mqtt::BridgeSettings settings;
        settings.broker = broker_->url();
        settings.user = std::move(user);
        settings.password = std::move(password);
        settings.clientId = "lumcraft8-under-test";
        settings.throttle = std::chrono::milliseconds(10);
        settings.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        bridge_ = std::make_unique<service::mqtt::MqttBridge>(settings, control_);
    }

    // Starts the broker, a watcher and the bridge, and waits until the
    // bridge has published the signs' states.
    void StartAll() {
        StartBroker();
        watcher_ = Watch();
        StartBridge();
        ASSERT_TRUE(WaitFor("lumcraft8/window/state"));
    }

    // Waits until the watcher has seen the topic (with this payload, when
    // given).
    bool WaitFor(const std::string& topic, std::optional<std::string> payload = {}) {
        return WaitUntil(
            [&] {
                const auto last = watcher_->Last(topic);
                return last && (!payload || *last == *payload);
            },
            [] {});
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    bool Logged(const std::string& part) {
        for (const std::string& line : Log())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    bool WaitLogged(const std::string& part) {
        return WaitUntil([&] { return Logged(part); }, [] {});
    }

    TempDir dir_;
    service::testing::FakeSignControl control_;
    std::unique_ptr<MosquittoBroker> broker_;
    std::unique_ptr<TestClient> watcher_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    // Last: stops first.
    std::unique_ptr<service::mqtt::MqttBridge> bridge_;
};

} // namespace lum::test
