#pragma once

#include <cstddef>
#include <functional>
#include <optional>

// The style that text typed at the caret takes, once the caret has moved.
// It follows the text the caret stands in, never an earlier caret place:
// a colour chosen for what is typed next holds only until the caret moves.
namespace lum::richtext {

// The text style of a paragraph's standard text.
inline constexpr int kStandardTextStyle = 0;

// The text style of character `i` of a paragraph; nullopt for a marker, a
// picture or another object, which has no text style.
using ParagraphStyleAt = std::function<std::optional<int>(std::size_t i)>;

// The insertion style at `caret` (0 to `length`) in a paragraph of `length`
// characters: that of the nearest text before the caret in the paragraph
// (markers and pictures between are passed over); where no text stands
// before it (at the paragraph's start, after objects only), that of the
// nearest text after it; in a paragraph without text, the standard style.
// Looks only as far as it must, so a long paragraph costs nothing more.
int insertionStyle(std::size_t caret, std::size_t length, const ParagraphStyleAt& styleAt);

} // namespace lum::richtext
