#pragma once

#include <functional>
#include <optional>
#include <string_view>

// The language the windows speak. Russian is the language they were written
// in and stays the choice wherever the system names no other language.
namespace lum::language {

enum class Language { Russian, English };

// Reads one environment variable; an unset variable reads as nullopt.
using Environment = std::function<std::optional<std::string_view>(const char* name)>;

// The windows' language:
// - `LUMCRAFT8_LANG` set to "ru" or "en" decides alone (any other value is
//   ignored);
// - else the first non-empty one of `LANGUAGE`, `LC_ALL`, `LC_MESSAGES`,
//   `LANG` decides: Russian for a Russian locale ("ru", "ru_RU.UTF-8") and for
//   "C" and "POSIX", English for any other language. `LANGUAGE` is a list of
//   languages by preference ("de:ru"): its first entry that is Russian,
//   English, "C" or "POSIX" decides, and a list of only other languages means
//   English;
// - nothing set: Russian.
Language interfaceLanguage(const Environment& environment);

// The same over the process's own environment.
Language interfaceLanguage();

} // namespace lum::language
