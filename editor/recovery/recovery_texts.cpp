#include "editor/recovery/recovery_texts.h"

#include "common/datetime/date_time.h"

#include <ctime>

namespace lum::recovery {

namespace {

std::string localTimeText(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    ::localtime_r(&t, &local);
    return datetime::formatDateTime({{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                                     {local.tm_hour, local.tm_min, local.tm_sec}});
}

} // namespace

std::string restoreQuestion(const std::filesystem::path& documentFile,
                            std::chrono::system_clock::time_point writtenAt) {
    const std::string name = documentFile.empty() ? "Unnamed" : documentFile.string();
    return "Восстановить несохранённый документ «" + name + "» от " + localTimeText(writtenAt) +
           "?";
}

} // namespace lum::recovery
