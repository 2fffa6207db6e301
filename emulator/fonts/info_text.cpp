#include "emulator/fonts/fonts.h"

#include <string_view>

namespace lum::fonts {
namespace {

// The text of each information type: hh, mm, ss, DD, MM and YYYY stand for
// the numbers with leading zeros, every other character for itself.
struct InfoFormat {
    std::string_view pattern;
    int drawn; // how many of its characters are drawn
};

constexpr InfoFormat kFormats[] = {
    {"hh:mm:ss", 5},    // 0: only hours and minutes are drawn
    {"hh:mm:ss", 8},    // 1
    {"MM/DD/YYYY", 10}, // 2
    {"DD-MM-YYYY", 10}, // 3
    {"YYYY-MM-DD", 10}, // 4
    {"******", 6},      // any other type
};

int fieldValue(std::string_view field, const LocalTime& t) {
    if (field == "hh")
        return t.hour;
    if (field == "mm")
        return t.minute;
    if (field == "ss")
        return t.second;
    if (field == "DD")
        return t.day;
    if (field == "MM")
        return t.month;
    return t.year;
}

} // namespace

int renderInfo(std::uint8_t type, const LocalTime& t, InfoText& out) {
    const InfoFormat& f = kFormats[type < 5 ? type : 5];
    std::size_t i = 0;
    while (i < f.pattern.size()) {
        const char c = f.pattern[i];
        if (c == ':' || c == '/' || c == '-' || c == '*') {
            out[i++] = static_cast<std::uint8_t>(c);
            continue;
        }
        std::size_t end = i;
        while (end < f.pattern.size() && f.pattern[end] == c)
            ++end;
        int value = fieldValue(f.pattern.substr(i, end - i), t);
        for (std::size_t k = end; k-- > i;) {
            out[k] = static_cast<std::uint8_t>('0' + value % 10);
            value /= 10;
        }
        i = end;
    }
    return f.drawn;
}

} // namespace lum::fonts
