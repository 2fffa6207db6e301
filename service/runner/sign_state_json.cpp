#include "service/runner/sign_state_json.h"

#include <string>

namespace lum::service {

namespace {

nlohmann::json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

} // namespace

nlohmann::json SignStateJson(const SignState& sign) {
    nlohmann::json out = {
        {"name", sign.name},
        {"port", sign.port},
        {"entry", sign.entryLine > 0 ? nlohmann::json(sign.entryLine) : nlohmann::json(nullptr)},
        {"document", TextOrNull(sign.document)},
        {"since", TextOrNull(sign.since)},
        {"nextChange", TextOrNull(sign.nextChange)},
        {"lastUpload", nullptr},
        {"progress", nullptr},
        {"notice", nullptr},
    };
    if (!sign.lastUpload.empty())
        out["lastUpload"] = {{"result", sign.lastUpload},
                             {"at", TextOrNull(sign.lastUploadAt)},
                             {"error", TextOrNull(sign.lastError)}};
    if (sign.progress)
        out["progress"] = {{"sent", sign.progress->sent}, {"total", sign.progress->total}};
    if (sign.notice)
        out["notice"] = {{"text", sign.notice->text},
                         {"effect", sign.notice->effect},
                         {"until", TextOrNull(sign.notice->until)}};
    return out;
}

} // namespace lum::service
