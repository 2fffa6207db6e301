#pragma once

#include "editor/document/document.h"

// A piece of a document on its way through the clipboard: it carries only
// the text styles its runs use, so pasting it adds nothing unused to the
// receiving table.
namespace lum::richtext {

// The document with its style table cut down to the styles its text and field
// items use, in the order of their numbers, and the items renumbered to match.
// Style 0 of the result is the first used style, or the normal text style
// when no text item uses any.
document::Document withUsedStylesOnly(const document::Document& doc);

// Renumbers every text and field item's style through map (map[old] = new); numbers
// outside the map read as style 0 first.
void renumberStyles(document::Document& doc, const std::vector<int>& map);

} // namespace lum::richtext
