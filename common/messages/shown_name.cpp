#include "common/messages/shown_name.h"

#include "common/encoding/cp1251.h"

#include <cstdio>

namespace lum::messages {

namespace {

// Characters shown by their code: those that change the direction of the
// text around them, the C1 controls and the line and paragraph separators.
bool shownAsCode(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The visible form of one character, as code points.
std::u32string visible(char32_t c) {
    if (c < 0x20)
        return std::u32string(1, 0x2400 + c);
    if (c == 0x7F)
        return U"\u2421";
    if (shownAsCode(c)) {
        char code[16];
        std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(c));
        return std::u32string(code, code + std::char_traits<char>::length(code));
    }
    return std::u32string(1, c);
}

} // namespace

std::string shownName(std::string_view name, std::size_t length) {
    std::u32string shown;
    for (char32_t c : encoding::utf8ToCodePoints(name))
        shown += visible(c);
    if (length > 0 && shown.size() > length) {
        // The end holds the file's own name: it keeps the larger part.
        const std::size_t head = (length - 1) / 3;
        const std::size_t tail = length - 1 - head;
        shown = shown.substr(0, head) + U"…" + shown.substr(shown.size() - tail);
    }
    std::string out;
    for (char32_t c : shown)
        encoding::appendUtf8(out, c);
    return out;
}

} // namespace lum::messages
