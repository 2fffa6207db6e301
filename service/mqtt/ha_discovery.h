#pragma once

#include "service/runner/sign_control.h"

#include <map>
#include <string>
#include <vector>

// Home Assistant's MQTT discovery: retained configurations under
// homeassistant/<component>/lumcraft8/<object>/config that make each sign a
// device with a text entity sending a notice and a sensor showing what it
// plays (its state's JSON as attributes), and each field a text entity on
// the device of the service's values. Every entity is unavailable while the
// service's status topic says "offline". Ids are made from the names, so
// they stay the same from run to run.
namespace lum::service::mqtt {

// Home Assistant keeps a text entity's state to this many characters.
inline constexpr int kHomeAssistantTextMax = 255;

// Topic to payload (JSON) for every sign that has topics and every field.
std::map<std::string, std::string>
DiscoveryConfigs(const std::vector<SignState>& signs,
                 const std::map<std::string, std::string>& values);

} // namespace lum::service::mqtt
