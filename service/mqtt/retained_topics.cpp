/*
 * Works out which retained topics should exist and compares them with those last published to get
 * the messages to send. Update records the map it is given, and Sweep measures the broker's topics
 * against that record.
 */
#include "service/mqtt/retained_topics.h"

#include "service/mqtt/ha_discovery.h"
#include "service/mqtt/mqtt_topics.h"
#include "service/runner/sign_state_json.h"

namespace lum::service::mqtt {

Retained WantedRetained(const std::vector<SignState>& signs,
                        const std::map<std::string, std::string>& values) {
    Retained wanted = DiscoveryConfigs(signs, values);
    for (const SignState& sign : signs)
        if (SignHasTopics(sign.name))
            wanted[StateTopic(sign.name)] = SignStateJson(sign);
    for (const auto& [field, value] : values)
        if (!value.empty())
            wanted[ValueStateTopic(field)] = value;
    return wanted;
}

// With a=1 and b=2 published and b=3 and c=4 wanted, the result is a with an empty payload, then
// b=3 and c=4.
Publications RetainedTopics::Update(Retained wanted) {
    Publications out;
    for (const auto& [topic, payload] : published_)
        if (!wanted.contains(topic))
            out.emplace_back(topic, std::string());
    for (const auto& [topic, payload] : wanted) {
        const auto it = published_.find(topic);
        if (it == published_.end() || it->second != payload)
            out.emplace_back(topic, payload);
    }
    published_ = std::move(wanted);
    return out;
}

// Needs an Update first: with published_ empty, as after Forget, every topic seen would be
// cleared.
Publications RetainedTopics::Sweep(const std::set<std::string>& seen) const {
    Publications out;
    for (const std::string& topic : seen)
        if (!published_.contains(topic))
            out.emplace_back(topic, std::string());
    return out;
}

} // namespace lum::service::mqtt
