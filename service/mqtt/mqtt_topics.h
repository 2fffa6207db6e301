#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bridge's topics. Those under lumcraft8/ are fixed for other programs:
// lumcraft8/NAME/message (a notice, JSON), lumcraft8/data/FIELD (a value),
// retained lumcraft8/NAME/state (a sign's state, JSON) and
// lumcraft8/data/FIELD/state (a value as set), and lumcraft8/status
// ("online", or "offline" from the last will). "data" in the place of a
// sign's name always means fields, so a sign named "data" has no topics.
namespace lum::service::mqtt {

inline constexpr std::string_view kStatusTopic = "lumcraft8/status";
inline constexpr std::string_view kOnline = "online";
inline constexpr std::string_view kOffline = "offline";

// What the bridge subscribes to: the requests, and its own retained topics,
// so that those a previous run left and nothing keeps now are cleared.
inline constexpr std::string_view kMessageFilter = "lumcraft8/+/message";
inline constexpr std::string_view kValueFilter = "lumcraft8/data/+";
inline constexpr std::string_view kStateFilter = "lumcraft8/+/state";
inline constexpr std::string_view kValueStateFilter = "lumcraft8/data/+/state";
inline constexpr std::string_view kDiscoveryFilter = "homeassistant/+/lumcraft8/+/config";

// A request read from a topic's name alone.
struct TopicRequest {
    enum class Kind { Notice, Value };
    Kind kind;
    std::string name; // the sign's or the field's, as written in the topic
};

// A request topic, or nothing for any other topic (the bridge's own
// retained ones among them).
std::optional<TopicRequest> RequestOfTopic(std::string_view topic);

// Whether the bridge owns this retained topic (a sign's or value's state, a
// discovery configuration of its own).
bool IsOwnRetainedTopic(std::string_view topic);

// Whether a sign of this name can have topics (see "data" above).
bool SignHasTopics(std::string_view sign);

std::string MessageTopic(std::string_view sign);
std::string StateTopic(std::string_view sign);
std::string ValueTopic(std::string_view field);
std::string ValueStateTopic(std::string_view field);

} // namespace lum::service::mqtt
