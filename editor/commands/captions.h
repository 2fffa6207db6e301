#pragma once

#include "common/language/tr_noop.h"

#include <filesystem>
#include <string>
#include <string_view>

// The captions of the editor's windows and the texts of its file questions.
namespace lum::editor {

// Every window of the editor ends its caption with the product's name.
inline constexpr std::string_view kCaptionSuffix = " - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";

// The main window's caption for a document: its file name without the folder,
// or "Unnamed" while it has none.
std::string documentCaption(const std::filesystem::path& fileName);

// The modified check before New, Open and closing.
inline constexpr std::string_view kModifiedText = "Save file now?";
inline constexpr std::string_view kModifiedCaption = "File was modified";

// Open and Save-as dialogs (the window shows it translated).
inline constexpr std::string_view kSourceFilter =
    LUM_TR_NOOP("Captions", "Файлы исходного текста (*.abc)");
inline constexpr std::string_view kSourceExtension = "abc";

// Message boxes for a file that cannot be read or written, in the windows'
// language (`language::translatedText` with the context "Captions").
inline constexpr const char* kOpenFailedCaption =
    LUM_TR_NOOP("Captions", "Не удалось открыть файл");
inline constexpr const char* kSaveFailedCaption =
    LUM_TR_NOOP("Captions", "Не удалось сохранить файл");

// Save onto a read-only file: the message names the file.
std::string readOnlyFileText(const std::filesystem::path& path);

} // namespace lum::editor
