/*
 * Turns the service's state into the JSON texts of the API. Each public function builds a JSON
 * value and passes it through one serialising helper, so the handling of bad bytes is the same for
 * every answer. One sign and the list of signs share the same object builder and so cannot differ
 * in shape.
 */
#include "service/http/sign_json.h"

#include "common/effectprogram/marker_kinds.h"

#include <nlohmann/json.hpp>

namespace lum::service::http {
namespace {

using Json = nlohmann::json;

// Clients see null for "nothing", never an empty string.
Json textOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

// Names, documents and reasons come from files anyone may have written:
// bytes that are not UTF-8 are replaced rather than failing the answer.
std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json signObject(const SignState& s) {
    // Every key is set on every path, with null where there is nothing, so a client can rely on
    // its presence. The library sorts keys by name, so the order of these lines does not reach the
    // output.
    Json j;
    j["name"] = s.name;
    j["port"] = s.port;
    // Line numbers count from 1; zero or less means no entry.
    j["entry"] = s.entryLine > 0 ? Json(s.entryLine) : Json(nullptr);
    j["document"] = textOrNull(s.document);
    j["since"] = textOrNull(s.since);
    j["nextChange"] = textOrNull(s.nextChange);
    // An empty result makes the whole object null, not an object of nulls.
    if (s.lastUpload.empty())
        j["lastUpload"] = nullptr;
    else
        j["lastUpload"] = {{"result", s.lastUpload},
                           {"time", textOrNull(s.lastUploadAt)},
                           {"reason", textOrNull(s.lastError)}};
    if (s.progress)
        j["progress"] = {{"sent", s.progress->sent}, {"total", s.progress->total}};
    else
        j["progress"] = nullptr;
    if (s.notice)
        j["notice"] = {{"text", s.notice->text},
                       {"effect", s.notice->effect},
                       {"until", textOrNull(s.notice->until)}};
    else
        j["notice"] = nullptr;
    j["programSha256"] = textOrNull(s.programSha256);
    return j;
}

} // namespace

std::string signJson(const SignState& sign) {
    return dump(signObject(sign));
}

std::string signsJson(const std::vector<SignState>& signs, const std::string& reloadProblem) {
    // Made an array explicitly, so that no signs give [] and not null.
    Json list = Json::array();
    for (const SignState& s : signs)
        list.push_back(signObject(s));
    return dump(Json{{"signs", std::move(list)}, {"reloadProblem", textOrNull(reloadProblem)}});
}

std::string valuesJson(const std::map<std::string, std::string>& values,
                       const std::string& reloadProblem) {
    // Likewise an explicit object: no values give {}.
    Json object = Json::object();
    for (const auto& [name, value] : values)
        object[name] = value;
    return dump(Json{{"values", std::move(object)}, {"reloadProblem", textOrNull(reloadProblem)}});
}

std::string effectsJson() {
    const auto& info = effectprogram::markerKindInfo(effectprogram::MarkerKind::Effect);
    Json list = Json::array();
    for (std::size_t i = 0; i < info.entryCount; ++i)
        list.push_back({{"number", i}, {"name", std::string(info.entry(i))}});
    // Read from a default-constructed request, so the default told to clients follows the one in
    // NoticeRequest.
    return dump(Json{{"effects", std::move(list)}, {"default", NoticeRequest{}.effect}});
}

std::string errorJson(const std::string& message) {
    return dump(Json{{"error", message}});
}

} // namespace lum::service::http
