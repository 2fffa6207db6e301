#pragma once

#include "emulator/fonts/fonts.h"

#include <string>

namespace lum::tool {

// The value of --now, "YYYY-MM-DDTHH:MM:SS", as the time information items
// show: a date and time that exist. Throws UsageError saying what is wrong.
fonts::LocalTime parseNowOption(const std::string& text);

} // namespace lum::tool
