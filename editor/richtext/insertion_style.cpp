/*
 * Searches backwards from the caret for a character with a style, then forwards, and otherwise
 * settles on the standard style.
 */
#include "editor/richtext/insertion_style.h"

namespace lum::richtext {

int insertionStyle(std::size_t caret, std::size_t length, const ParagraphStyleAt& styleAt) {
    // Keeps the index passed to styleAt below length.
    if (caret > length)
        caret = length;
    for (std::size_t i = caret; i > 0; --i) {
        if (const auto style = styleAt(i - 1))
            return *style;
    }
    for (std::size_t i = caret; i < length; ++i) {
        if (const auto style = styleAt(i))
            return *style;
    }
    return kStandardTextStyle;
}

} // namespace lum::richtext
