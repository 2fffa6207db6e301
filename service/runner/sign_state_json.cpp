/*
 * Builds a sign's JSON in two stages: first an object that has its full set of keys from the
 * start, then the sections for upload, progress and notice put over their nulls when there is
 * something to say.
 */
#include "service/runner/sign_state_json.h"

namespace lum::service {

namespace {

nlohmann::json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

} // namespace

nlohmann::json SignStateObject(const SignState& sign) {
    // An entryLine of 12 is written as the number 12, while 0 or less gives null.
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
        {"programSha256", TextOrNull(sign.programSha256)},
    };
    if (!sign.lastUpload.empty())
        out["lastUpload"] = {{"result", sign.lastUpload},
                             {"time", TextOrNull(sign.lastUploadAt)},
                             {"reason", TextOrNull(sign.lastError)}};
    if (sign.progress)
        out["progress"] = {{"sent", sign.progress->sent}, {"total", sign.progress->total}};
    if (sign.notice)
        out["notice"] = {{"text", sign.notice->text},
                         {"effect", sign.notice->effect},
                         {"until", TextOrNull(sign.notice->until)}};
    return out;
}

std::string SignStateJson(const SignState& sign) {
    return DumpFrontJson(SignStateObject(sign));
}

std::string DumpFrontJson(const nlohmann::json& json) {
    // The indent of -1 keeps the text on one line, and false leaves valid non-ASCII characters
    // unescaped. The default handler would throw on a stray byte such as 0xFF.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace lum::service
