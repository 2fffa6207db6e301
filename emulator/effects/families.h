#pragma once

#include "emulator/interpreter/machine.h"

#include <cstdint>
#include <span>

// The effect families, one file each; effect_table.cpp maps indexes to them.
// W is the display width, S the screen buffer, B the compose buffer.
namespace lum::effects {

using interpreter::Machine;
using Effect = void (*)(Machine&);

// Output effects: static (0..2), running (3, 4), split (7, 8).
void showLeft(Machine& m);
void showRight(Machine& m);
void showCentred(Machine& m);
void runInLeft(Machine& m);
void runInRight(Machine& m);
void pushOutFromCentre(Machine& m);
void pushInToCentre(Machine& m);

// Composed output effects: the text centred in B, then a transition onto S.
void slideInDown(Machine& m);
void slideInUp(Machine& m);
void uncoverFromLeft(Machine& m);
void uncoverFromRight(Machine& m);
void uncoverFromTop(Machine& m);
void uncoverFromBottom(Machine& m);
void uncoverByRandomDots(Machine& m);
void uncoverByRandomColumns(Machine& m);
void uncoverByRandomRows(Machine& m);
void ashInFromLeft(Machine& m);
void ashInFromRight(Machine& m);
void stretchFromCentre(Machine& m);

// Writes the text at the read position centred into `target` (its first W
// columns); L > W keeps the middle W columns. Pause items show the picture
// and pause when `showPauses`, else they are skipped.
void placeCentred(Machine& m, std::span<std::uint8_t> target, bool showPauses);

// Clear effects: at once (0, 1, 23, 26, 27), shifting (2..9), sweeping
// (10..13, 24, 25), random (14..16), falling (17..22).
void clearBuffer(Machine& m);
void clearShown(Machine& m);
void negative(Machine& m);
void mirrorHorizontally(Machine& m);
void mirrorVertically(Machine& m);

void shiftOutLeft(Machine& m);
void shiftOutRight(Machine& m);
void shiftOutUp(Machine& m);
void shiftOutDown(Machine& m);
void shiftToCentre(Machine& m);
void shiftFromCentre(Machine& m);
void shiftToMiddleRow(Machine& m);
void shiftFromMiddleRow(Machine& m);

void wipeFromRight(Machine& m);
void wipeFromLeft(Machine& m);
void wipeFromTop(Machine& m);
void wipeFromBottom(Machine& m);
void negativeFromLeft(Machine& m);
void negativeFromRight(Machine& m);

void randomDots(Machine& m);
void randomColumns(Machine& m);
void randomRows(Machine& m);

void dotsFall(Machine& m);
void ashOutFromLeft(Machine& m);
void ashOutFromRight(Machine& m);
void lightningFromLeft(Machine& m);
void lightningFromRight(Machine& m);

// The step of "shift away from the middle row" for one column.
constexpr std::uint8_t splitRows(std::uint8_t b) {
    return static_cast<std::uint8_t>(((b & 0x0F) >> 1) | (((b & 0xF0) << 1) & 0xFF));
}

} // namespace lum::effects
