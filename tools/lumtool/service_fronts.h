#pragma once

#include "service/runner/sign_control.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The ways people reach a running sign service besides its files: each front
// (the HTTP API with its page, the MQTT bridge) lives in a file of its own
// and registers itself here, as the commands do. `schedule run` starts every
// registered front over the service's SignControl; a front that is not asked
// for (no address, no broker) starts nothing.
namespace lum::tool {

// What the fronts are given: the command's options and the schedule file's
// [http] and [mqtt] tables, as read when the service started.
struct FrontSettings {
    std::optional<std::string> httpOption;   // --http HOST:PORT
    std::optional<std::string> httpListen;   // [http] listen
    std::optional<std::string> httpToken;    // [http] token
    std::optional<std::string> mqttBroker;   // [mqtt] broker, "mqtt://HOST:PORT"
    std::optional<std::string> mqttUser;     // [mqtt] user
    std::optional<std::string> mqttPassword; // [mqtt] password
    std::ostream* log = nullptr;             // one line per action
    std::string logPrefix;                   // "lumtool schedule: "
};

// A running front; it stops when destroyed.
class ServiceFront {
public:
    virtual ~ServiceFront() = default;
};

// Returns null when the settings do not ask for this front; throws
// std::exception saying why it cannot start (a busy port, a bad address).
using FrontFactory = std::unique_ptr<ServiceFront> (*)(const FrontSettings& settings,
                                                       service::SignControl& control);

std::vector<FrontFactory>& serviceFronts();

struct ServiceFrontRegistrar {
    explicit ServiceFrontRegistrar(FrontFactory f) { serviceFronts().push_back(f); }
};

// Starts every front the settings ask for.
std::vector<std::unique_ptr<ServiceFront>> startFronts(const FrontSettings& settings,
                                                       service::SignControl& control);

} // namespace lum::tool
