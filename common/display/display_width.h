#pragma once

// The widest display the sign drives: 83 modules of 8 columns. The player's
// screen and compose buffers, its random order over the columns, the LED
// raster and the live preview's frames all hold this many columns; a
// display is narrower by whole modules.
namespace lum::display {

inline constexpr int kMaxColumns = 664;

} // namespace lum::display
