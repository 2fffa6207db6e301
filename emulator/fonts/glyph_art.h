#pragma once

#include <cstdint>
#include <span>

// Glyphs as they are drawn in the source: eight rows of '#' (lit LED) and
// '.' (dark), top row first. How a row's width maps onto the font's columns
// is the font's own rule (see font_tables.cpp).
namespace lum::fonts {

struct GlyphArt {
    std::uint8_t code; // Windows-1251
    const char* rows[8];
};

// A code that shows the same picture as another one (Cyrillic А as Latin A).
struct GlyphAlias {
    std::uint8_t code;
    std::uint8_t sameAs;
};

std::span<const GlyphArt> font0Art();
std::span<const GlyphAlias> font0Aliases();
std::span<const GlyphArt> font1Art();
std::span<const GlyphAlias> font1Aliases();

} // namespace lum::fonts
