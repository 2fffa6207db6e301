#include "service/runner/request_bodies.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Any bytes sent as the body of a notice or of a value, through the HTTP API
// or the MQTT broker, either read as one or are refused with a reason;
// nothing else may happen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::service;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto notice = ParseNoticeBody(body);
    if (const auto* e = std::get_if<BodyError>(&notice); e && e->message.empty())
        __builtin_trap();
    const auto value = ParseValueBody(body);
    if (const auto* e = std::get_if<BodyError>(&value); e && e->message.empty())
        __builtin_trap();
    // A body read as a notice carries its text unchanged: it was in the bytes.
    if (const auto* n = std::get_if<lum::service::NoticeRequest>(&notice);
        n && n->text.size() > size)
        __builtin_trap();
    return 0;
}
