#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lum::interpreter {

// The whole content of an effect program file, read while other programs may
// be writing it; no value when it is missing, cannot be opened or cannot be
// read whole. Whether the bytes make a valid program is the engine's
// concern.
std::optional<std::vector<std::uint8_t>> readProgramFile(const std::filesystem::path& path);

} // namespace lum::interpreter
