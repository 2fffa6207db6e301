#pragma once

#include <string>
#include <string_view>

namespace lum::encoding {

// Windows-1251 is the sign's character set: texts in the effect program and
// the fonts are single bytes in it, while documents and windows hold Unicode
// (UTF-8 in std::string). Characters that Windows-1251 cannot represent become
// '?', as the system's ANSI conversion does; malformed UTF-8 counts as such a
// character.
std::string utf8ToCp1251(std::string_view utf8);
std::string cp1251ToUtf8(std::string_view cp1251);

// One character each way. Returns '?' for a code point with no byte.
char codePointToCp1251(char32_t codePoint);
char32_t cp1251ToCodePoint(unsigned char byte);

// Decodes UTF-8 into code points; a malformed sequence yields U+FFFD for its
// first byte and decoding resumes after it.
std::u32string utf8ToCodePoints(std::string_view utf8);
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace lum::encoding
