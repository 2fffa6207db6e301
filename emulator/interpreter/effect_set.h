#pragma once

#include <cstdint>

namespace lum::interpreter {

class Machine;

// The output and clear effects the engine dispatches to, by index. The
// engine has already replaced the random indexes (19 and 28) by a drawn one;
// an effect set maps every other index, including those beyond its table.
struct EffectSet {
    // Reads the record's text up to and including its closing 0.
    void (*output)(Machine& machine, std::uint8_t index);
    // Reads nothing; the engine reads the rest of the record.
    void (*clear)(Machine& machine, std::uint8_t index);
};

} // namespace lum::interpreter
