/*
 * Builds the JSON text of the HTTP answers from the arguments and the effect table. Each public
 * function assembles one nlohmann::json object and hands it to DumpFrontJson for the text. Signs
 * are converted by SignStateObject, and an empty schedule problem becomes null through textOrNull.
 */
#include "service/http/api_json.h"

#include "common/effectprogram/marker_kinds.h"
#include "service/runner/sign_state_json.h"

#include <nlohmann/json.hpp>

namespace lum::service::http {
namespace {

using Json = nlohmann::json;

Json textOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

} // namespace

std::string signsJson(const std::vector<SignState>& signs, const std::string& reloadProblem) {
    // Starts as an array, so no signs give [] where a default Json would give null.
    Json list = Json::array();
    for (const SignState& s : signs)
        list.push_back(SignStateObject(s));
    return DumpFrontJson(
        Json{{"signs", std::move(list)}, {"reloadProblem", textOrNull(reloadProblem)}});
}

std::string valuesJson(const std::map<std::string, std::string>& values,
                       const std::string& reloadProblem) {
    Json object = Json::object();
    for (const auto& [name, value] : values)
        object[name] = value;
    return DumpFrontJson(
        Json{{"values", std::move(object)}, {"reloadProblem", textOrNull(reloadProblem)}});
}

std::string effectsJson() {
    const auto& info = effectprogram::markerKindInfo(effectprogram::MarkerKind::Effect);
    Json list = Json::array();
    for (std::size_t i = 0; i < info.entryCount; ++i)
        list.push_back({{"number", i}, {"name", std::string(info.entry(i))}});
    // The default comes from a default-constructed NoticeRequest, so it follows that struct if its
    // initial effect changes.
    return DumpFrontJson(Json{{"effects", std::move(list)}, {"default", NoticeRequest{}.effect}});
}

std::string errorJson(const std::string& message) {
    return DumpFrontJson(Json{{"error", message}});
}

} // namespace lum::service::http
