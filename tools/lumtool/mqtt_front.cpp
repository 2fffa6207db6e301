#include "service/mqtt/mqtt_bridge.h"
#include "tools/lumtool/service_fronts.h"

#include <memory>
#include <ostream>
#include <string>

// The MQTT bridge as a front of `schedule run`: started when the schedule
// file names a broker ([mqtt] broker), its lines in the service's log.
namespace lum::tool {

namespace {

class MqttFront : public ServiceFront {
public:
    MqttFront(const FrontSettings& settings, service::SignControl& control)
        : bridge_(BridgeSettingsOf(settings), control) {}

private:
    static service::mqtt::BridgeSettings BridgeSettingsOf(const FrontSettings& settings) {
        service::mqtt::BridgeSettings out;
        out.broker = *settings.mqttBroker;
        out.user = settings.mqttUser;
        out.password = settings.mqttPassword;
        if (std::ostream* log = settings.log)
            out.log = [log, prefix = settings.logPrefix](const std::string& line) {
                *log << prefix + line + "\n" << std::flush;
            };
        return out;
    }

    service::mqtt::MqttBridge bridge_;
};

std::unique_ptr<ServiceFront> StartMqttFront(const FrontSettings& settings,
                                             service::SignControl& control) {
    if (!settings.mqttBroker)
        return nullptr;
    return std::make_unique<MqttFront>(settings, control);
}

const ServiceFrontRegistrar registrar{StartMqttFront};

} // namespace

} // namespace lum::tool
