#pragma once

#include "editor/imageeditor/pictogram_index.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Finding pictograms by what the user types in the gallery's search field.
namespace lum::imageeditor {

// The text as the search compares it: Latin and Cyrillic letters lowered and
// "ё" read as "е", as most people type it; other characters as they are.
// Every character keeps its length in bytes.
std::string foldForSearch(std::string_view text);

// The pictograms that hold every word of `query` (words are split at blanks)
// in either name or a tag, by their place in `pictograms`, best first:
// those where every word begins a word of a name or tag ("ёлка" for "елка"),
// then those where some word is found only inside a word ("стрелка" for
// "елка"), each group in the gallery's order. A word begins at the start of
// a name or tag or after anything but a letter or digit ("fi" in "Wi-Fi").
// An empty query gives them all in order.
std::vector<std::size_t> searchPictograms(std::span<const Pictogram> pictograms,
                                          std::string_view query);

} // namespace lum::imageeditor
