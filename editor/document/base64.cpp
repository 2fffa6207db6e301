/*
 * Converts bytes to padded base64 text and back. Both directions share one alphabet: the encoder
 * indexes it, and the decoder uses a reverse table computed from it at compile time, so the two
 * cannot drift apart.
 */
#include "editor/document/base64.h"

#include <array>

namespace lum::document {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> v{};
    // Zero is the value of 'A', so characters outside the alphabet need -1 to be told apart.
    v.fill(-1);
    for (int i = 0; i < 64; ++i)
        v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return v;
}

constexpr std::array<std::int8_t, 256> kValues = makeValues();

} // namespace

std::string base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One, two or no bytes remain here. The single byte 0x4D gives the digits 19 and 16, so
    // "TQ==".
    if (i + 1 == data.size()) {
        const std::uint32_t v = data[i] << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Empty text, or only spaces, decodes to an empty vector and not to a failure.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::size_t* badAt) {
    auto bad = [&](std::size_t at) {
        if (badAt)
            *badAt = at;
        return std::nullopt;
    };
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t v = 0;
    int have = 0;    // characters of the current group of four
    int padding = 0; // "=" seen; only more "=" and spaces may follow
    bool ended = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isSpace(c))
            continue;
        if (ended)
            return bad(i); // something after the padded last group
        if (c == '=') {
            // "xx==" or "xxx=": padding only in the third and fourth places.
            if (have < 2)
                return bad(i);
            ++padding;
        } else {
            // The cast keeps characters above 127 from becoming negative indexes.
            const std::int8_t d = kValues[static_cast<unsigned char>(c)];
            if (d < 0 || padding > 0)
                return bad(i);
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Padding counts towards the four places too, so the group is finished by it.
        if (++have < 4)
            continue;
        // Padding added no bits, so this moves the digits to where a full group has them: "TQ=="
        // holds 1232, and shifted by 12 it is 0x4D0000.
        v <<= 6 * padding;
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(v));
        ended = padding > 0;
        v = 0;
        have = 0;
    }
    if (have != 0)
        return bad(text.size()); // cut short
    return out;
}

} // namespace lum::document
