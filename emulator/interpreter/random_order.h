#pragma once

#include "common/display/display_width.h"

#include <array>
#include <cstdint>

namespace lum::interpreter {

// One place for each column of the widest display.
inline constexpr int kOrderSize = display::kMaxColumns;

// The fixed order in which effects visit columns or rows at random: a
// permutation of 0..663. Its first sixteen entries are those of the sign;
// the rest is a fixed shuffle, so that no ascending runs show on the display.
const std::array<std::uint16_t, kOrderSize>& randomOrderTable();

} // namespace lum::interpreter
