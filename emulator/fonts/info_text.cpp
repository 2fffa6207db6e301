#include "fonts.h"

namespace lum::fonts {
namespace {

// Writes `value` with `digits` digits, leading zeros, at out[pos..].
int put(InfoText& out, int pos, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<std::size_t>(pos + i)] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    }
    return pos + digits;
}

int putChar(InfoText& out, int pos, char c) {
    out[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(c);
    return pos + 1;
}

} // namespace

int renderInfo(std::uint8_t type, const LocalTime& t, InfoText& out) {
    int p = 0;
    switch (type) {
    case 0:
    case 1:
        p = put(out, p, t.hour, 2);
        p = putChar(out, p, ':');
        p = put(out, p, t.minute, 2);
        p = putChar(out, p, ':');
        put(out, p, t.second, 2);
        return type == 0 ? 5 : 8;
    case 2:
        p = put(out, p, t.month, 2);
        p = putChar(out, p, '/');
        p = put(out, p, t.day, 2);
        p = putChar(out, p, '/');
        put(out, p, t.year, 4);
        return 10;
    case 3:
        p = put(out, p, t.day, 2);
        p = putChar(out, p, '-');
        p = put(out, p, t.month, 2);
        p = putChar(out, p, '-');
        put(out, p, t.year, 4);
        return 10;
    case 4:
        p = put(out, p, t.year, 4);
        p = putChar(out, p, '-');
        p = put(out, p, t.month, 2);
        p = putChar(out, p, '-');
        put(out, p, t.day, 2);
        return 10;
    default:
        for (int i = 0; i < 6; ++i)
            putChar(out, i, '*');
        return 6;
    }
}

} // namespace lum::fonts
