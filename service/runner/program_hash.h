#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lum::service {

// The SHA-256 of a program as 64 lower-case hexadecimal digits: what the
// state keeps of the program a sign holds, so that a restart knows without
// the program's bytes whether a sign needs a new one.
std::string ProgramSha256(std::span<const std::uint8_t> program);

} // namespace lum::service
