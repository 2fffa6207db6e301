#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

// What the editor says about recovery copies at start.
namespace lum::recovery {

inline constexpr std::string_view kRestoreCaption = "Восстановление документа";

// "Восстановить несохранённый документ «/home/u/a.abc» от 2026-12-15
// 23:40:12?": the document's file (or "Unnamed") and the local time of the
// copy.
std::string restoreQuestion(const std::filesystem::path& documentFile,
                            std::chrono::system_clock::time_point writtenAt);

} // namespace lum::recovery
