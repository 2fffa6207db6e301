#pragma once

#include "service/runner/sign_control.h"

#include <string>
#include <string_view>
#include <variant>

// The bodies of the HTTP API's writes, read from bytes anyone may send: a
// JSON object with exactly the keys named here, each of its type, or the
// reason it is refused (English, for the {"error": ...} reply). Limits of
// the values themselves (the text, the effect, the seconds) are the
// service's, checked by SignControl.
namespace lum::service::http {

struct BodyError {
    std::string message;
};

// {"text": "...", "effect": N, "seconds": S, "speed": N, "colour": N}: text
// required, the others integers, effect 1 and seconds 300 when left out.
std::variant<NoticeRequest, BodyError> parseNoticeBody(std::string_view body);

// {"value": "..."}.
std::variant<std::string, BodyError> parseValueBody(std::string_view body);

} // namespace lum::service::http
