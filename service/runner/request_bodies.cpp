/*
 * Reads JSON request bodies strictly: a wrong shape, an unknown key, or a missing or mistyped
 * value gives a BodyError instead of a result. Both parsers go the same way, through readObject,
 * then unknownKey, then the values themselves, and return at the first error.
 */
#include "service/runner/request_bodies.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace lum::service {
namespace {

using Json = nlohmann::json;

// The body as an object, or why it is not one. Invalid UTF-8 is refused by
// the parser itself.
std::variant<Json, BodyError> readObject(std::string_view body) {
    // The false turns parse exceptions off: a failed parse gives a discarded value, which is told
    // apart from valid JSON that is not an object.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded())
        return BodyError{"the body is not JSON"};
    if (!json.is_object())
        return BodyError{"the body is not a JSON object"};
    return json;
}

// Returns an error for the first key outside `known`, or nothing when all are known. The default
// json type keeps its keys sorted, so of two unknown keys the one that sorts first is named,
// whatever their order in the body.
std::optional<BodyError> unknownKey(const Json& object,
                                    std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || key == k;
        if (!found)
            return BodyError{"unknown key \"" + key + "\""};
    }
    return std::nullopt;
}

// An integer that fits an int; 1.0 and "1" are refused, as a script that
// sends them has a fault worth seeing.
std::variant<int, BodyError> integer(const Json& value, const std::string& key) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, since 18446744073709551615 read as signed
        // would be -1 and pass for an int. 2147483647 is accepted and 2147483648 is out of range.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(value.get<std::uint64_t>());
        } else {
            const auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
        }
        return BodyError{"\"" + key + "\" is out of range"};
    }
    return BodyError{"\"" + key + "\" must be an integer"};
}

} // namespace

std::variant<NoticeRequest, BodyError> ParseNoticeBody(std::string_view body) {
    auto read = readObject(body);
    if (auto* e = std::get_if<BodyError>(&read))
        return *e;
    const Json& object = std::get<Json>(read);
    if (auto e = unknownKey(object, {"text", "effect", "seconds", "speed", "colour"}))
        return *e;
    NoticeRequest notice;
    const auto text = object.find("text");
    if (text == object.end())
        return BodyError{"\"text\" is missing"};
    if (!text->is_string())
        return BodyError{"\"text\" must be a string"};
    notice.text = text->get<std::string>();
    for (const char* key : {"effect", "seconds", "speed", "colour"}) {
        const auto it = object.find(key);
        // An absent key keeps NoticeRequest's default; a null counts as present, and integer()
        // refuses it.
        if (it == object.end())
            continue;
        auto n = integer(*it, key);
        if (auto* e = std::get_if<BodyError>(&n))
            return *e;
        const int v = std::get<int>(n);
        const std::string_view k(key);
        if (k == "effect")
            notice.effect = v;
        else if (k == "seconds")
            notice.seconds = v;
        else if (k == "speed")
            notice.speed = v;
        else
            notice.colour = v;
    }
    return notice;
}

std::variant<std::string, BodyError> ParseValueBody(std::string_view body) {
    auto read = readObject(body);
    if (auto* e = std::get_if<BodyError>(&read))
        return *e;
    const Json& object = std::get<Json>(read);
    if (auto e = unknownKey(object, {"value"}))
        return *e;
    // {"value": ""} passes with an empty string; {"value": 5} is refused, not turned into text.
    const auto value = object.find("value");
    if (value == object.end())
        return BodyError{"\"value\" is missing"};
    if (!value->is_string())
        return BodyError{"\"value\" must be a string"};
    return value->get<std::string>();
}

} // namespace lum::service
