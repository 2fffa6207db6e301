#pragma once

#include "service/runner/sign_control.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the bridge keeps retained on the broker, and what it must publish to
// get there: only what changed, and an empty payload (which clears a
// retained message) for what is gone.
namespace lum::service::mqtt {

using Retained = std::map<std::string, std::string>; // topic to payload
using Publications = std::vector<std::pair<std::string, std::string>>;

// Every retained topic the service's state asks for: each sign's state, each
// field's value (none while empty: an empty payload clears), and the
// discovery configurations.
Retained WantedRetained(const std::vector<SignState>& signs,
                        const std::map<std::string, std::string>& values);

class RetainedTopics {
public:
    // The publications from what was last published to `wanted`, which is
    // then taken as published.
    Publications Update(Retained wanted);
    // Of the topics seen retained on the broker, those nothing wants now,
    // to be cleared: what a previous run, or this one while away, left.
    Publications Sweep(const std::set<std::string>& seen) const;
    // A new connection: the broker may have lost everything (a broker
    // without persistence restarted), so the next Update publishes all.
    void Forget() { published_.clear(); }

private:
    Retained published_;
};

} // namespace lum::service::mqtt
