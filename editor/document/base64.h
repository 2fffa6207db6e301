#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lum::document {

// Standard alphabet with "=" padding.
std::string base64Encode(std::span<const std::uint8_t> data);

// The standard alphabet, padded to a multiple of four. Spaces, tabs and line
// ends anywhere are passed over, so data wrapped into lines (as the base64
// tool and most libraries write it) is read. Returns the offset in `text` of
// the first bad character (or the text length when the text is cut short)
// through `badAt` and nullopt on failure.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::size_t* badAt);

} // namespace lum::document
