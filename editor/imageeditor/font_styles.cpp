#include "editor/imageeditor/font_styles.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace lum::imageeditor {
namespace {

// The names fonts give their plain style.
bool plainName(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kPlain = {"Regular", "Book", "Normal", "Roman",
                                                               "Medium"};
    for (const auto plain : kPlain)
        if (name == plain)
            return true;
    return false;
}

// Fonts' databases do not always tell an oblique style as slanted; its
// name does.
bool slanted(const FontStyle& style) {
    return style.italic || style.name.find("Italic") != std::string::npos ||
           style.name.find("Oblique") != std::string::npos;
}

} // namespace

std::size_t chosenStyle(const std::vector<FontStyle>& styles, std::string_view wanted) {
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (!wanted.empty() && styles[i].name == wanted)
            return i;
    std::size_t best = 0;
    long bestScore = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const FontStyle& s = styles[i];
        // Slant costs more than any weight; a special name breaks ties.
        const long score = (slanted(s) ? 100'000L : 0L) + 10L * std::labs(s.weight - 400L) +
                           (plainName(s.name) ? 0 : 1);
        if (score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

} // namespace lum::imageeditor
