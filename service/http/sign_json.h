#pragma once

#include "service/runner/sign_control.h"

#include <map>
#include <string>
#include <vector>

// What the HTTP API answers about the service, as JSON text: one sign's
// state (the same object the MQTT bridge may publish), every sign with the
// schedule file's problem, and the fields' values.
namespace lum::service::http {

// {"name", "port", "entry" (the [[show]] line, null for none), "document",
// "since", "nextChange", "lastUpload": {"result", "time", "reason"} or null,
// "progress": {"sent", "total"} or null, "notice": {"text", "effect",
// "until"} or null, "programSha256"}; empty texts as null.
std::string signJson(const SignState& sign);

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
