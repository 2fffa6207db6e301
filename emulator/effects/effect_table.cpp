#include "emulator/effects/effects.h"
#include "emulator/effects/families.h"

#include <array>

namespace lum::effects {
namespace {

// Output index 19 (random) is drawn by the engine and never arrives here.
constexpr std::array<Effect, 19> kOutput = {
    showLeft,
    showRight,
    showCentred,
    runInLeft,
    runInRight,
    slideInDown,
    slideInUp,
    pushOutFromCentre,
    pushInToCentre,
    uncoverFromLeft,
    uncoverFromRight,
    uncoverFromTop,
    uncoverFromBottom,
    uncoverByRandomDots,
    uncoverByRandomColumns,
    uncoverByRandomRows,
    ashInFromLeft,
    ashInFromRight,
    stretchFromCentre,
};

// Clear index 28 (random) likewise; 17 and 18 are one effect.
constexpr std::array<Effect, 28> kClear = {
    clearBuffer,       clearShown,         shiftOutLeft,       shiftOutRight,    shiftOutUp,
    shiftOutDown,      shiftToCentre,      shiftFromCentre,    shiftToMiddleRow, shiftFromMiddleRow,
    wipeFromRight,     wipeFromLeft,       wipeFromTop,        wipeFromBottom,   randomDots,
    randomColumns,     randomRows,         dotsFall,           dotsFall,         ashOutFromLeft,
    ashOutFromRight,   lightningFromLeft,  lightningFromRight, negative,         negativeFromLeft,
    negativeFromRight, mirrorHorizontally, mirrorVertically,
};

void runOutput(Machine& m, std::uint8_t index) {
    (index < kOutput.size() ? kOutput[index] : showLeft)(m);
}

void runClear(Machine& m, std::uint8_t index) {
    (index < kClear.size() ? kClear[index] : clearShown)(m);
}

constexpr interpreter::EffectSet kStandard{runOutput, runClear};

} // namespace

const interpreter::EffectSet& standardEffects() {
    return kStandard;
}

} // namespace lum::effects
