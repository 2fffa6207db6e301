#pragma once

#include "common/fileio/read_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lum::interpreter {

// What reading an effect program file gave: its bytes, or why there are none.
struct ProgramFileRead {
    std::vector<std::uint8_t> bytes;
    fileio::ReadResult why; // `why.bytes` is left empty: the bytes are above
    bool ok() const { return why.ok(); }
    // "not found", "is a folder", "larger than 540672 bytes", ...
    std::string problem() const;
    // The bytes, or no value when the file could not be read: what a player
    // loads, falling back quietly to the lone end marker.
    std::optional<std::vector<std::uint8_t>> take() &&;
};

// The whole content of an effect program file, read while other programs may
// be writing it. Only a regular file of at most the program image's size
// (540672 bytes) is read; its kind and size are checked before any memory
// is taken. Whether the bytes make a valid program is the engine's concern.
ProgramFileRead readProgramFile(const std::filesystem::path& path);

} // namespace lum::interpreter
