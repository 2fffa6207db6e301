#pragma once

#include "service/runner/sign_control.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The sign service's MQTT bridge (libmosquitto): notices and field values
// asked for on the broker go to the service's SignControl, and each sign's
// state, each field's value and Home Assistant's discovery configurations
// are kept retained there (topics: mqtt_topics.h, ha_discovery.h).
//
// Two threads: libmosquitto's own network loop (mosquitto_loop_start), which
// connects, reconnects after 1 s and then longer waits up to 60 s, and hands
// the requests to SignControl; and a Worker that publishes what changed, at
// most once per `throttle`. The service's schedule never waits for either.
namespace lum::service::mqtt {

// A request's payload larger than this is dropped unread.
inline constexpr std::size_t kMaxPayload = 64 * 1024;

struct BridgeSettings {
    std::string broker; // "mqtt://HOST:PORT", HOST a name, IPv4 or [IPv6]
    std::optional<std::string> user;
    std::optional<std::string> password; // never logged
    std::string clientId;                // empty: DefaultClientId()
    // The shortest time between two rounds of publications: an upload's
    // progress changes many times a second.
    std::chrono::milliseconds throttle{1000};
    // One line per event (connected, lost, a request dropped), without an
    // end of line; called from the bridge's threads, one at a time.
    std::function<void(const std::string& line)> log;
};

// "lumcraft8-HOST-PID": unique per running service, so two services never
// push each other off the broker.
std::string DefaultClientId();

class MqttBridge {
public:
    // Starts connecting and returns at once; an unreachable broker is tried
    // again and again. Throws std::invalid_argument for a broker that is not
    // mqtt://HOST:PORT or a password without a user.
    MqttBridge(BridgeSettings settings, SignControl& control);
    // Says "offline" on the status topic (when connected), disconnects and
    // waits for both threads.
    ~MqttBridge();
    MqttBridge(const MqttBridge&) = delete;
    MqttBridge& operator=(const MqttBridge&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lum::service::mqtt
