/*
 * Builds the retained messages from which Home Assistant creates its entities, as a map from
 * configuration topic to JSON payload. Each sign with topics yields two entities on a device of
 * its own, and each field yields one on a device shared by all fields. Nothing is published here
 * and no state is kept: the same names give the same map, so the caller can compare it with what
 * it sent before.
 */
#include "service/mqtt/ha_discovery.h"

#include "service/mqtt/mqtt_topics.h"

#include <nlohmann/json.hpp>

namespace lum::service::mqtt {

namespace {

// Part of every topic and id below: changing it makes Home Assistant see new entities, while the
// old retained configurations stay under the old topics.
constexpr const char* kNode = "lumcraft8";

// For "text" and "field_temp" this gives homeassistant/text/lumcraft8/field_temp/config.
std::string ConfigTopic(const std::string& component, const std::string& object) {
    return "homeassistant/" + component + "/" + kNode + "/" + object + "/config";
}

// Home Assistant groups entities by the device's identifiers, so those given the same id appear
// together on one device.
nlohmann::json Device(const std::string& id, const std::string& name) {
    return {{"identifiers", {id}},
            {"name", name},
            {"manufacturer", "lumcraft8"},
            {"model", "Светоряд 8"}};
}

nlohmann::json Entity(const std::string& uniqueId, const std::string& name,
                      const nlohmann::json& device) {
    // The unique_id must stay the same between runs, or Home Assistant would treat the entity as a
    // new one; the display name may change freely.
    return {{"unique_id", uniqueId},
            {"name", name},
            {"availability_topic", kStatusTopic},
            {"device", device}};
}

} // namespace

std::map<std::string, std::string>
DiscoveryConfigs(const std::vector<SignState>& signs,
                 const std::map<std::string, std::string>& values) {
    std::map<std::string, std::string> configs;
    for (const SignState& sign : signs) {
        if (!SignHasTopics(sign.name))
            continue;
        const std::string id = std::string(kNode) + "_sign_" + sign.name;
        const nlohmann::json device = Device(id, "Sign " + sign.name);
        const std::string state = StateTopic(sign.name);

        nlohmann::json notice = Entity(id + "_notice", "Notice", device);
        notice["command_topic"] = MessageTopic(sign.name);
        // The text goes out as the JSON a notice request is, quoted by Jinja.
        notice["command_template"] = "{\"text\": {{ value | tojson }}}";
        notice["state_topic"] = state;
        // The state's notice is null when none is shown, hence the empty string. The slice keeps a
        // longer text within the 255 characters declared as max below.
        notice["value_template"] = "{{ (value_json.notice.text if value_json.notice else '')[:" +
                                   std::to_string(kHomeAssistantTextMax) + "] }}";
        notice["min"] = 0;
        notice["max"] = kHomeAssistantTextMax;
        notice["mode"] = "text";
        notice["icon"] = "mdi:message-alert";
        configs[ConfigTopic("text", "sign_" + sign.name + "_notice")] = notice.dump();

        nlohmann::json playing = Entity(id + "_playing", "Playing", device);
        playing["state_topic"] = state;
        // A running notice hides the document's name; a null document falls through to 'nothing'.
        playing["value_template"] =
            "{{ 'notice' if value_json.notice else (value_json.document or 'nothing') }}";
        playing["json_attributes_topic"] = state;
        playing["icon"] = "mdi:led-strip";
        configs[ConfigTopic("sensor", "sign_" + sign.name)] = playing.dump();
    }
    const nlohmann::json fieldsDevice = Device(std::string(kNode) + "_values", "Sign values");
    // Only the field's name goes into its configuration, so a changed value leaves the payload as
    // it was.
    for (const auto& [field, value] : values) {
        nlohmann::json text =
            Entity(std::string(kNode) + "_field_" + field, "Field " + field, fieldsDevice);
        // With no command_template the typed text is sent as it is, unlike a notice, which is
        // wrapped in JSON.
        text["command_topic"] = ValueTopic(field);
        text["state_topic"] = ValueStateTopic(field);
        // The state here is plain text, so the template reads value, not value_json.
        text["value_template"] = "{{ value[:" + std::to_string(kHomeAssistantTextMax) + "] }}";
        // A minimum of 0 lets the user clear the field.
        text["min"] = 0;
        text["max"] = kHomeAssistantTextMax;
        text["mode"] = "text";
        text["icon"] = "mdi:form-textbox";
        configs[ConfigTopic("text", "field_" + field)] = text.dump();
    }
    return configs;
}

} // namespace lum::service::mqtt
