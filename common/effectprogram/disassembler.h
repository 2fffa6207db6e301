#pragma once

#include "common/effectprogram/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads an effect program back into what each of its bytes means: one line per
// record or item, with its offset and its bytes. It reads the record
// structure through RecordReader, as the virtual sign does, and adds the
// rules of a whole program; it reads the format strictly,
// as the compiler writes it, so that a program received from elsewhere (a
// virtual sign, an old file) can be checked as well as read: where the bytes
// stop making a program, the listing ends with a fault that says what is
// wrong and where.
namespace lum::effectprogram {

struct DisassemblyLine {
    std::size_t offset = 0; // of the first byte
    std::size_t length = 0; // bytes from offset
    ItemKind kind = ItemKind::LeadIn;
    std::string meaning; // UTF-8
};

// Where the program stops being one.
struct DisassemblyFault {
    std::size_t offset = 0;
    std::string message; // UTF-8, without the offset
};

struct Disassembly {
    std::vector<DisassemblyLine> lines;
    std::optional<DisassemblyFault> fault;
};

// Long texts and pictures are split over lines of at most this many bytes.
inline constexpr std::size_t kDisassemblyChunk = 16;

Disassembly disassemble(std::span<const std::uint8_t> program);

// The lines as text, each "offset  hex bytes  meaning", the fault (if any) as
// a last line "error at byte N: ...". UTF-8, lines end with "\n".
std::string formatDisassembly(const Disassembly& d, std::span<const std::uint8_t> program);

// A Windows-1251 text as a quoted UTF-8 string: quotes and backslashes are
// escaped, bytes that print nothing as \xNN.
std::string quoteCp1251(std::span<const std::uint8_t> text);

} // namespace lum::effectprogram
