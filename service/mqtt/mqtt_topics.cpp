/*
 * Builds the bridge's topic names from sign and field names, and sorts arriving topics into
 * requests, retained topics of the bridge's own and the rest. The sorting splits a topic at its
 * slashes and compares the number of levels and the fixed words among them, so a name fills
 * exactly one level.
 */
#include "service/mqtt/mqtt_topics.h"

#include <vector>

namespace lum::service::mqtt {

namespace {

constexpr std::string_view kRoot = "lumcraft8";
constexpr std::string_view kData = "data";

// An empty level counts: "a//b" gives "a", "" and "b", and an empty topic gives one empty level,
// so the result has at least one element. The views point into the caller's characters.
std::vector<std::string_view> Levels(std::string_view topic) {
    std::vector<std::string_view> levels;
    for (;;) {
        const auto slash = topic.find('/');
        levels.push_back(topic.substr(0, slash));
        if (slash == std::string_view::npos)
            return levels;
        topic.remove_prefix(slash + 1);
    }
}

} // namespace

std::optional<TopicRequest> RequestOfTopic(std::string_view topic) {
    const auto levels = Levels(topic);
    if (levels.size() != 3 || levels[0] != kRoot || levels[1].empty() || levels[2].empty())
        return std::nullopt;
    // Tested before "message", so lumcraft8/data/message is the value of a field named "message",
    // not a notice.
    if (levels[1] == kData)
        return TopicRequest{TopicRequest::Kind::Value, std::string(levels[2])};
    if (levels[2] == "message")
        return TopicRequest{TopicRequest::Kind::Notice, std::string(levels[1])};
    return std::nullopt;
}

bool IsOwnRetainedTopic(std::string_view topic) {
    const auto levels = Levels(topic);
    if (levels.size() == 3 && levels[0] == kRoot && levels[1] != kData && levels[2] == "state")
        return true;
    if (levels.size() == 4 && levels[0] == kRoot && levels[1] == kData && levels[3] == "state")
        return true;
    return levels.size() == 5 && levels[0] == "homeassistant" && levels[2] == kRoot &&
           levels[4] == "config";
}

bool SignHasTopics(std::string_view sign) {
    return sign != kData;
}

std::string MessageTopic(std::string_view sign) {
    return std::string(kRoot) + "/" + std::string(sign) + "/message";
}
std::string StateTopic(std::string_view sign) {
    return std::string(kRoot) + "/" + std::string(sign) + "/state";
}
std::string ValueTopic(std::string_view field) {
    return std::string(kRoot) + "/data/" + std::string(field);
}
std::string ValueStateTopic(std::string_view field) {
    return ValueTopic(field) + "/state";
}

} // namespace lum::service::mqtt
