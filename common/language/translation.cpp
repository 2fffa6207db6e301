/*
 * Keeps one translator for the process in a function-local static, built on first use, and fills
 * numbered templates separately, so translation comes before filling.
 */
#include "common/language/translation.h"

#include <utility>

namespace lum::language {

namespace {

Translator& installed() {
    static Translator translator;
    return translator;
}

} // namespace

void setTranslator(Translator translator) {
    installed() = std::move(translator);
}

std::string translatedText(const char* context, const char* text) {
    const Translator& translator = installed();
    return translator ? translator(context, text) : std::string(text);
}

std::string filled(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const auto number = static_cast<std::size_t>(next - '0');
        // With two values, "%2" becomes the second while "%3" stays as written; a "%" at the very
        // end sees '\0' and is copied too.
        if (text[i] == '%' && next >= '1' && next <= '9' && number <= values.size()) {
            out += *(values.begin() + (number - 1));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace lum::language
