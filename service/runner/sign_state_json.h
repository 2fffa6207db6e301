#pragma once

#include "service/runner/sign_control.h"

#include <nlohmann/json.hpp>
#include <string>

// One sign's state as the service's fronts show it to other programs: an
// element of the HTTP API's GET /api/signs and the payload of the MQTT
// bridge's retained lumcraft8/NAME/state, so both say the same in the same
// names. What is unknown or none is null, never an empty text:
//   {"name", "port", "entry" (the [[show]] line), "document", "since",
//    "nextChange", "lastUpload": {"result": "ok"|"failed", "time", "reason"},
//    "progress": {"sent", "total"}, "notice": {"text", "effect", "until"},
//    "programSha256"}
namespace lum::service {

nlohmann::json SignStateObject(const SignState& sign);

// SignStateObject as text.
std::string SignStateJson(const SignState& sign);

// JSON text of anything a front answers. Names, documents and reasons come
// from files anyone may have written: bytes that are not UTF-8 are replaced
// rather than failing the answer.
std::string DumpFrontJson(const nlohmann::json& json);

} // namespace lum::service
