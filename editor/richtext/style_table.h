#pragma once

#include "editor/document/document.h"

#include <vector>

// Operations on a document's text style table as the editing area uses them.
// Styles are only ever appended, never removed or renumbered, so every style
// number a text run, an undo step or the clipboard holds stays valid.
namespace lum::richtext {

using document::TextStyle;
using image::Colour;

// Two styles look the same: equal in every property but the name and the
// standard flag, which only say where a style came from.
bool sameLook(const TextStyle& a, const TextStyle& b);

// The number of the first style that looks like `style`; when there is none,
// `style` is appended (marked not standard) and its number returned.
int findOrAppendStyle(std::vector<TextStyle>& table, const TextStyle& style);

// A style conversion changes one colour of a style.
enum class StyleConversion { TextColour = 7, BackgroundColour = 8 };

// The style that replaces `style` under the conversion: a copy of it with the
// colour changed, found in the table or appended. A number the table does not
// hold converts as style 0.
int convertStyle(std::vector<TextStyle>& table, int style, StyleConversion code, Colour colour);

// A colour pair applied to text in the given styles, as two conversions: the
// text colour over all of them first, then the background over the results.
// Returns the final style of each given style, in the same order. Styles the
// first step appends stay in the table even when no text keeps them.
std::vector<int> applyColourPair(std::vector<TextStyle>& table, const std::vector<int>& styles,
                                 Colour text, Colour background);

// The styles of another table (a pasted fragment's) mapped onto this one:
// result[i] is the number in `table` of a style looking like incoming[i].
std::vector<int> mergeStyles(std::vector<TextStyle>& table, const std::vector<TextStyle>& incoming);

} // namespace lum::richtext
