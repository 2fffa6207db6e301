#include "common/language/interface_language.h"

#include <cstdlib>

namespace lum::language {

namespace {

// What one locale or language name says: a language it names, or none
// (another language than ours).
enum class Named { Russian, English, Other };

Named named(std::string_view locale) {
    // "ru_RU.UTF-8@euro", "ru-RU" and "RU" all name Russian.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    const auto is = [code](std::string_view name) {
        if (code.size() != name.size())
            return false;
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char c = code[i] >= 'A' && code[i] <= 'Z' ? char(code[i] - 'A' + 'a') : code[i];
            if (c != name[i])
                return false;
        }
        return true;
    };
    // "C" and "POSIX" are the system without a language: the windows keep
    // the language they were written in.
    if (is("ru") || is("c") || is("posix"))
        return Named::Russian;
    if (is("en"))
        return Named::English;
    return Named::Other;
}

Language from(Named n) {
    return n == Named::English || n == Named::Other ? Language::English : Language::Russian;
}

// The first entry of a `LANGUAGE` list that is ours decides.
Language fromList(std::string_view list) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) {
            const Named n = named(entry);
            if (n != Named::Other)
                return from(n);
        }
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return Language::English;
}

bool hasEntry(std::string_view list) {
    return list.find_first_not_of(':') != std::string_view::npos;
}

} // namespace

Language interfaceLanguage(const Environment& environment) {
    if (const auto chosen = environment("LUMCRAFT8_LANG")) {
        if (*chosen == "ru")
            return Language::Russian;
        if (*chosen == "en")
            return Language::English;
    }
    if (const auto list = environment("LANGUAGE"); list && hasEntry(*list))
        return fromList(*list);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment(name); value && !value->empty())
            return from(named(*value));
    }
    return Language::Russian;
}

Language interfaceLanguage() {
    return interfaceLanguage([](const char* name) -> std::optional<std::string_view> {
        const char* value = std::getenv(name);
        if (!value)
            return std::nullopt;
        return std::string_view(value);
    });
}

} // namespace lum::language
