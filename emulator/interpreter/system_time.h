#pragma once

#include "emulator/fonts/fonts.h"

namespace lum::interpreter {

// The computer's local date and time, for information items.
fonts::LocalTime systemLocalTime();

} // namespace lum::interpreter
