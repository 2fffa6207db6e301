#pragma once

#include "service/runner/sign_control.h"

#include <nlohmann/json.hpp>

// One sign's state as the service's fronts show it to other programs: an
// element of the HTTP API's GET /api/signs and the payload of the MQTT
// bridge's retained lumcraft8/NAME/state, so both say the same in the same
// names. What is unknown or none is null, never an empty text:
//   {"name", "port", "entry" (the [[show]] line), "document", "since",
//    "nextChange", "lastUpload": {"result": "ok"|"failed", "at", "error"},
//    "progress": {"sent", "total"}, "notice": {"text", "effect", "until"}}
namespace lum::service {

nlohmann::json SignStateJson(const SignState& sign);

} // namespace lum::service
