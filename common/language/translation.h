#pragma once

#include "common/language/tr_noop.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// The windows' language for the texts the plain libraries build whole (error
// messages, log lines): a window program installs a translator once, before
// its first window (`qtui::installLanguage`); without one, as in lumtool, the
// sign service and the plain libraries' tests, every text stays as written.
namespace lum::language {

// Gives the translation of a marked text, or the text itself when it has
// none. Called from any thread: it must be safe to call concurrently.
using Translator = std::function<std::string(const char* context, const char* text)>;

// Installs `translator` for the whole process (an empty one removes it).
// Set before other threads translate, as a program's main() does.
void setTranslator(Translator translator);

// `text` (a UTF-8 literal, marked LUM_TR_NOOP or LUM_TR) in the windows'
// language: the text itself without a translator.
std::string translatedText(const char* context, const char* text);

// `text` with each %1...%9 replaced by the value of its number, in one pass:
// a value holding "%2" stays as it is. A template is translated first and
// filled after, so the values (names, numbers) are never translated.
std::string filled(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace lum::language

// A plain library's text in the windows' language where it is built: the
// mark `lupdate` collects (as QT_TRANSLATE_NOOP) and the translation at once.
#define LUM_TR(context, text) ::lum::language::translatedText(context, text)
