#include "emulator/fonts/fonts.h"
#include "emulator/fonts/glyph_art.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace lum::fonts {
namespace {

using Columns = std::array<std::uint8_t, 8>;

// Reads the drawn rows into column bytes, bit 7 the top row. Column c of
// the drawing lands on font column `offset + c`; with `widen` every lit dot
// also lights the column to its right.
Columns columnsOf(const GlyphArt& g, int offset, bool widen) {
    Columns cols{};
    for (int r = 0; r < 8; ++r) {
        const char* row = g.rows[r];
        for (int c = 0; row[c] != '\0'; ++c) {
            if (row[c] != '#')
                continue;
            const auto bit = static_cast<std::uint8_t>(0x80 >> r);
            cols[static_cast<std::size_t>(offset + c)] |= bit;
            if (widen)
                cols[static_cast<std::size_t>(offset + c + 1)] |= bit;
        }
    }
    return cols;
}

std::size_t drawnWidth(const GlyphArt& g) {
    const std::size_t w = std::strlen(g.rows[0]);
    for (const char* row : g.rows) {
        if (std::strlen(row) != w || std::strspn(row, "#.") != w)
            throw std::logic_error("glyph " + std::to_string(g.code) + " is drawn unevenly");
    }
    return w;
}

// Font 0: skeletons six wide are widened into seven columns; seven or eight
// wide drawings are taken column for column.
Columns font0Columns(const GlyphArt& g) {
    const std::size_t w = drawnWidth(g);
    if (w == 6)
        return columnsOf(g, 0, true);
    if (w == 7 || w == 8)
        return columnsOf(g, 0, false);
    throw std::logic_error("font 0 glyph " + std::to_string(g.code) + " has a bad width");
}

// Font 1: five drawn columns right of the blank spacing column.
Columns font1Columns(const GlyphArt& g) {
    if (drawnWidth(g) != 5)
        throw std::logic_error("font 1 glyph " + std::to_string(g.code) + " has a bad width");
    return columnsOf(g, 1, false);
}

FontTable build(int width, std::span<const GlyphArt> art, std::span<const GlyphAlias> aliases,
                Columns (*columns)(const GlyphArt&)) {
    FontTable t{};
    t[0] = static_cast<std::uint8_t>(width);
    const auto put = [&](std::uint8_t code, const Columns& cols) {
        for (int c = 0; c < width; ++c)
            t[1 + static_cast<std::size_t>(code) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(c)] = cols[static_cast<std::size_t>(c)];
    };
    for (const GlyphArt& g : art)
        put(g.code, columns(g));
    for (const GlyphAlias& a : aliases) {
        Columns cols{};
        for (int c = 0; c < width; ++c)
            cols[static_cast<std::size_t>(c)] =
                t[1 + static_cast<std::size_t>(a.sameAs) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(c)];
        put(a.code, cols);
    }
    return t;
}

} // namespace

// Any font number but 0 draws with font 1: the compiler writes only 0 and 1,
// and an unknown number must still find glyphs inside a table.
const FontTable& fontTable(int font) {
    static const FontTable f0 = build(8, font0Art(), font0Aliases(), font0Columns);
    static const FontTable f1 = build(6, font1Art(), font1Aliases(), font1Columns);
    return font == 0 ? f0 : f1;
}

} // namespace lum::fonts
