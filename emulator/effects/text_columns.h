#pragma once

#include "emulator/interpreter/machine.h"

#include <cstdint>
#include <vector>

namespace lum::effects {

// A text read once into its columns, for the effects that would otherwise
// re-read it for every frame. Each column keeps the speed in force where it
// stands; pause items are skipped. Reading leaves the text state and the read
// position as one reading of the text does.
struct TextColumns {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> speeds;

    std::int64_t size() const { return static_cast<std::int64_t>(bytes.size()); }
    // Column `number` counted from 1, as the effects count; 0 outside.
    bool has(std::int64_t number) const { return number >= 1 && number <= size(); }
    std::uint8_t at(std::int64_t number) const {
        return bytes[static_cast<std::size_t>(number - 1)];
    }
};

// The length in columns of the text at the read position (MeasureText), with
// the read position put back to the text's start, ready to read the text.
std::int64_t measureInPlace(interpreter::Machine& m);

// As measureInPlace, but an empty text (no columns) is passed: the read
// position stays after it, and the effect has nothing more to do.
std::int64_t measureOrPassEmpty(interpreter::Machine& m);

// A random dissolve's mask for one column at step 0..7: the pixels it keeps,
// fewer at every step (the random mask with (step + 3) / 2 bits cleared), none
// at the eighth. Clear effect 14 and output effect 13 share it.
std::uint8_t dissolveMask(interpreter::Machine& m, int step);

// Reads the text at the read position after it has been measured.
TextColumns readColumns(interpreter::Machine& m);

} // namespace lum::effects
