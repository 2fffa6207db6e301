/*
 * Converts text between UTF-8 and Windows-1251 by way of Unicode code points. utf8ToCp1251()
 * decodes the whole string and then maps each code point to one byte; cp1251ToUtf8() maps each
 * byte and appends its encoding at once. Both directions share the kHigh table, so a byte and its
 * code point stay a pair. No function reports an error: bad UTF-8 turns into U+FFFD, and what has
 * no byte turns into '?'.
 */
#include "common/encoding/cp1251.h"

#include <array>
#include <cstdint>

namespace lum::encoding {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
// 0x98 is unassigned in Windows-1251 and maps to U+0098, as Windows does, so
// every byte survives a round trip.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x00BE, 0x0457, // B8
};

} // namespace

char32_t cp1251ToCodePoint(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    // The 64 letters in a row need no table: 0xE0 gives 0x0410 + 0x20 = U+0430.
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return kHigh[byte - 0x80];
}

char codePointToCp1251(char32_t cp) {
    if (cp < 0x80)
        return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<char>(0xC0 + (cp - 0x0410));
    // The index found is the byte's distance from 0x80: U+20AC stands at index 8 and gives 0x88.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::u32string utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room for all.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest value that needs this length. A longer form than necessary is malformed: C0
        // 80 decodes to 0, which is below 0x80.
        char32_t min = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or 0xF8 and above, cannot start a sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the string; for a sequence cut off at the end
        // the loop then reads nothing.
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Surrogates and values above U+10FFFF are no characters, even when their bytes are well
        // formed.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the first byte is skipped, so a valid character after a broken sequence
            // survives: E2 82 41 gives U+FFFD, U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// The lead byte takes the top bits and each further byte six more: U+20AC becomes E2 82 AC. The
// value is not checked, so a surrogate would be encoded as it stands.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // U+FFFD is not in the table, so each one the decoder yields becomes a single '?'.
    for (char32_t cp : utf8ToCodePoints(utf8))
        out.push_back(codePointToCp1251(cp));
    return out;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate, not a limit: Cyrillic letters take two bytes, but some signs such as U+2116
    // take three, and the string then grows.
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

} // namespace lum::encoding
