/*
 * Reads a notice from JSON in steps, each of which can end the reading with its reason: the parse,
 * the object, the text, then the four numbers through ReadInt. A number that is absent or null
 * leaves the request's default in place.
 */
#include "service/runner/notice_request_json.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace lum::service {

namespace {

// A whole number an int holds; 2.0 and "2" are not.
bool ReadInt(const nlohmann::json& object, const char* key, std::optional<int>& out,
             std::string& problem) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    // The parser stores a number without a minus sign as unsigned, so the upper bound is tested
    // here and the lower one below. 3000000000 fails here, is kept out of the signed case because
    // it is unsigned, and ends as a problem.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        out = static_cast<int>(it->get<std::uint64_t>());
        return true;
    }
    if (it->is_number_integer() && !it->is_number_unsigned() &&
        it->get<std::int64_t>() >= std::numeric_limits<int>::min()) {
        out = static_cast<int>(it->get<std::int64_t>());
        return true;
    }
    problem = std::string("\"") + key + "\" is not a whole number an int holds";
    return false;
}

} // namespace

NoticeRequestReading ReadNoticeRequest(std::string_view json) {
    // With exceptions turned off, text that does not parse comes back as a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        return {std::nullopt, "not JSON"};
    if (!parsed.is_object())
        return {std::nullopt, "not a JSON object"};
    const auto text = parsed.find("text");
    if (text == parsed.end())
        return {std::nullopt, "no \"text\""};
    if (!text->is_string())
        return {std::nullopt, "\"text\" is not a text"};
    NoticeRequest request;
    request.text = text->get<std::string>();
    std::optional<int> effect;
    std::optional<int> seconds;
    std::string problem;
    // The chain stops at the first bad key, so problem names that one.
    if (!ReadInt(parsed, "effect", effect, problem) ||
        !ReadInt(parsed, "seconds", seconds, problem) ||
        !ReadInt(parsed, "speed", request.speed, problem) ||
        !ReadInt(parsed, "colour", request.colour, problem))
        return {std::nullopt, problem};
    request.effect = effect.value_or(request.effect);
    request.seconds = seconds.value_or(request.seconds);
    return {std::move(request), {}};
}

} // namespace lum::service
