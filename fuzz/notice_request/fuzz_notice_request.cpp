#include "service/runner/notice_request_json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes, as a client of the HTTP API or the MQTT broker may send them,
// either read as a notice request or say why not; never both, never
// neither, never a throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const lum::service::NoticeRequestReading reading = lum::service::ReadNoticeRequest(json);
    if (reading.request.has_value() == !reading.problem.empty())
        __builtin_trap();
    return 0;
}
