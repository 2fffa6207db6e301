#pragma once

#include "service/runner/sign_control.h"

#include <optional>
#include <string>
#include <string_view>

// A notice as other programs ask for one, the body of the HTTP API's POST
// /api/signs/NAME/message and the payload of the MQTT bridge's
// lumcraft8/NAME/message: a JSON object {"text": "...", "effect": N,
// "seconds": S, "speed": N, "colour": N}, only "text" required (effect 1 and
// 300 seconds when left out). Keys it does not know are ignored, as in
// documents. Whether the sign can take the values is the service's to say.
namespace lum::service {

struct NoticeRequestReading {
    std::optional<NoticeRequest> request;
    std::string problem; // English, when there is no request: why
};

NoticeRequestReading ReadNoticeRequest(std::string_view json);

} // namespace lum::service
