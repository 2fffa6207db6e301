#pragma once

#include "emulator/interpreter/effect_set.h"

namespace lum::effects {

// All output effects (0..18; 20..255 run effect 0) and clear effects
// (0..27; 29..255 run effect 1) of the sign.
const interpreter::EffectSet& standardEffects();

} // namespace lum::effects
