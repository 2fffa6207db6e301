#pragma once

#include "service/runner/sign_control.h"

#include <map>
#include <string>
#include <vector>

// What the HTTP API answers about the service, as JSON text: every sign
// (each as service/runner/sign_state_json.h writes it, the same the MQTT
// bridge publishes) with the schedule file's problem, the fields' values,
// the effects and errors.
namespace lum::service::http {

// {"signs": [...], "reloadProblem": "..." or null}.
std::string signsJson(const std::vector<SignState>& signs, const std::string& reloadProblem);

// {"values": {"name": "value", ...}, "reloadProblem": ... }.
std::string valuesJson(const std::map<std::string, std::string>& values,
                       const std::string& reloadProblem);

// {"effects": [{"number": N, "name": "..."}, ...], "default": 1}: the
// output effects a notice may take, by the editor's Russian names.
std::string effectsJson();

// {"error": "..."}.
std::string errorJson(const std::string& message);

} // namespace lum::service::http
