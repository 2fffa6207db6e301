#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The two sensor calibration values travel as texts (what sensor.ini holds,
// what the dialog shows) and end every effect program as one byte each.
namespace lum::calibration {

// A calibration text as a byte: a whole number (an optional sign and decimal
// digits only, within the 32-bit signed range) keeps its low 8 bits, so -1
// gives 255 and 300 gives 44; any other text gives 0.
std::uint8_t calibrationByte(std::string_view text);

// The text a normalised value is written back as: the byte in decimal.
std::string calibrationText(std::uint8_t value);

} // namespace lum::calibration
