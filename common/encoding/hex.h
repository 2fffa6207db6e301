#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Bytes as upper-case hexadecimal digits, as the listing, `lumtool trace`,
// `lumtool tables` and `lumtool disasm` print them.
namespace lum::encoding {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two digits: 0x4F gives "4F".
inline void appendHex(std::string& out, std::uint8_t byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// Every byte as two digits, with `separator` between two bytes:
// {0x4F, 0x00} gives "4F00", or "4F 00" with " ".
inline std::string hexBytes(std::span<const std::uint8_t> bytes, std::string_view separator = {}) {
    std::string out;
    out.reserve(bytes.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += separator;
        appendHex(out, bytes[i]);
    }
    return out;
}

} // namespace lum::encoding
