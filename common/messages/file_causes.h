#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Why a file could not be read or written, in the words of the windows'
// users (Russian). The plain libraries report a failure as a kind and the
// system's error number; the windows turn it into a sentence here, so the
// same failure reads the same in every window. lumtool keeps the libraries'
// English.
namespace lum::messages {

enum class FileAction { Read, Write };

// The cause of a failed read or write from its errno: "нет такой папки",
// "нет прав на запись", "диск заполнен"... An error without words of its own
// here reads "ошибка чтения" or "ошибка записи".
std::string causeOf(int error, FileAction action);

// Whether causeOf() has words of its own for the error; the system's text
// adds nothing to those.
bool hasOwnWords(int error);

// The system's own text of the error (strerror), as the system says it.
std::string systemText(int error);

// A file's name as messages show it: «/home/user/a.abc».
std::string quoted(const std::filesystem::path& file);

// The message of a failure: "<head> «<file>»: <cause>.", and when `detail`
// is not empty, the detail on a line of its own below.
std::string fileMessage(std::string_view head, const std::filesystem::path& file,
                        std::string_view cause, std::string_view detail = {});

// The message of a failed read or write from its errno; the system's text
// follows only when the cause has no words of its own.
std::string fileMessage(std::string_view head, const std::filesystem::path& file, int error,
                        FileAction action);

} // namespace lum::messages
