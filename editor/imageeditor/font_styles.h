#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which of a font family's styles the text picture dialog selects: fonts
// list their styles in no useful order (DejaVu Sans gives "Oblique" before
// "Book"), so the first one is often slanted.
namespace lum::imageeditor {

// One style as the font database describes it; weights as CSS counts them
// (400 normal, 700 bold).
struct FontStyle {
    std::string name;
    int weight = 400;
    bool italic = false;
};

// The style named `wanted` when the family has it; else its upright style
// (neither told italic nor named "Italic" or "Oblique")
// nearest to normal weight ("Regular", "Book"), a plain name winning over
// a condensed or otherwise special one of the same weight; else the first.
// 0 for a family without styles.
std::size_t chosenStyle(const std::vector<FontStyle>& styles, std::string_view wanted);

} // namespace lum::imageeditor
