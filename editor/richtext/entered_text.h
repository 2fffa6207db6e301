#pragma once

#include "editor/document/document.h"

#include <string>
#include <string_view>

// What typing and pasting may put into a text. The sign reads some control
// characters inside a text as record codes (U+0000 to U+0003, U+001D to
// U+001F): one of them ends the text early or turns what follows into
// garbage, so they never enter a text that way. A document that holds them
// already keeps them (stored files compile as they always did; the check
// warns).
namespace lum::richtext {

bool mayBeEntered(char32_t c);

// The UTF-8 text without those characters.
std::string withoutCodeCharacters(std::string_view utf8);

// The same for every text item of a pasted fragment; a text item left
// empty goes.
void dropCodeCharacters(document::Document& fragment);

} // namespace lum::richtext
