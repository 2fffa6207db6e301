#pragma once

#include <array>
#include <cstdint>

// The two built-in fonts of the sign and the time/date texts of information
// items. Character codes are Windows-1251.
namespace lum::fonts {

inline constexpr std::size_t kFontTableSize = 2049;
using FontTable = std::array<std::uint8_t, kFontTableSize>;

// Byte 0 is the glyph width w; glyph ch occupies bytes 1 + ch * w ..
// ch * w + w, one column byte each, bit 7 the top row. Font 0 is bold and
// 8 wide, font 1 is 6 wide.
const FontTable& fontTable(int font);

inline int fontWidth(int font) {
    return fontTable(font)[0];
}

inline std::uint8_t glyphColumn(int font, std::uint8_t ch, int column) {
    const FontTable& t = fontTable(font);
    return t[1 + static_cast<std::size_t>(ch) * t[0] + static_cast<std::size_t>(column)];
}

// The local date and time an information item shows.
struct LocalTime {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// The last rendered information text: at most 10 characters, not
// terminated. The interpreter draws from it.
using InfoText = std::array<std::uint8_t, 11>;

// Writes the text of information item `type` for `now` into `out` and
// returns how many of its characters are drawn (type 0 writes HH:MM:SS and
// draws 5).
int renderInfo(std::uint8_t type, const LocalTime& now, InfoText& out);

} // namespace lum::fonts
