#pragma once

#include "editor/commands/window_placement.h"

#include <optional>

// Where the main window opens: where the user left it the last time, kept
// inside the screen's available area; on the first run, centred at its
// designed size.
namespace lum::editor {

struct Size {
    int width = 0;
    int height = 0;
};

Rect startPlace(const std::optional<Rect>& remembered, Size designed, Size minimum,
                const Rect& area);

} // namespace lum::editor
