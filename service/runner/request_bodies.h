#pragma once

#include "service/runner/sign_control.h"

#include <string>
#include <string_view>
#include <variant>

// What the service's fronts are asked, read from bytes anyone may send: the
// bodies of the HTTP API's writes, and a notice on the MQTT bridge's
// lumcraft8/NAME/message (the same body as POST /api/signs/NAME/message). A
// JSON object with exactly the keys named here, each of its type, or the
// reason it is refused (English, for the HTTP {"error": ...} reply and the
// bridge's log). The size of a body (64 KiB) is each front's to bound before
// reading; limits of the values themselves (the text, the effect, the
// seconds) are the service's, checked by SignControl.
namespace lum::service {

struct BodyError {
    std::string message;
};

// {"text": "...", "effect": N, "seconds": S, "speed": N, "colour": N}: text
// required, the others integers, effect 1 and seconds 300 when left out.
std::variant<NoticeRequest, BodyError> ParseNoticeBody(std::string_view body);

// {"value": "..."}.
std::variant<std::string, BodyError> ParseValueBody(std::string_view body);

} // namespace lum::service
