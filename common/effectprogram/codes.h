#pragma once

#include <cstddef>
#include <cstdint>

// The byte codes of the effect program (cmpres8.dat). The compiler writes
// them, the emulator and the sign read them. Top-level codes and codes inside
// an output-effect record share values, so both sets are listed by name.
namespace lum::effectprogram {

// Top level.
inline constexpr std::uint8_t EFFECT_PLACE = 0x00;    // + effect index: opens an output record
inline constexpr std::uint8_t EFFECT_CLEAR = 0x01;    // + clear index: opens a clear record
inline constexpr std::uint8_t PROGRAM_LEAD_IN = 0x02; // + 0x01, only at the start
inline constexpr std::uint8_t PROGRAM_END = 0x03;     // then pressure and humidity bytes

// Inside a record.
inline constexpr std::uint8_t EFFECT_END = 0x00;      // closes the record
inline constexpr std::uint8_t EFFECT_COLOR = 0x01;    // + colour code
inline constexpr std::uint8_t EFFECT_IMAGE = 0x02;    // + width hi, width lo, columns
inline constexpr std::uint8_t EFFECT_DATETIME = 0x03; // + information index

// Settings, valid at the top level and inside either record.
inline constexpr std::uint8_t EFFECT_FONT = 0x1D;
inline constexpr std::uint8_t EFFECT_SPEED = 0x1E;
inline constexpr std::uint8_t EFFECT_PAUSE = 0x1F;

inline constexpr std::uint8_t LEAD_IN_OPERAND = 0x01;

// Colour codes, the operand of EFFECT_COLOR.
inline constexpr std::uint8_t COLOR_NORMAL = 0x00;  // lit characters on a dark ground
inline constexpr std::uint8_t COLOR_INVERSE = 0x01; // dark characters on a lit ground

// Lead-in, end marker and two calibration bytes.
inline constexpr std::size_t MIN_PROGRAM_SIZE = 5;

// The largest program the link window sends to the sign.
inline constexpr std::size_t MAX_UPLOAD_SIZE = 540672;

// The widest picture the 16-bit width field can carry.
inline constexpr std::size_t MAX_IMAGE_WIDTH = 65535;

// True for the bytes that a reader inside a record takes as codes, not as
// characters.
constexpr bool isRecordCode(std::uint8_t b) {
    return b <= 0x03 || (b >= EFFECT_FONT && b <= EFFECT_PAUSE);
}

} // namespace lum::effectprogram
