/*
 * Works out where a secondary window goes: each function builds a rectangle from the main window's
 * edges, shifts it back where it passes the screen's edge, and returns it without keeping any
 * state.
 */
#include "editor/commands/window_placement.h"

#include <algorithm>

namespace lum::editor {

Rect placeBelow(const Rect& main, const Rect& window, const Rect& screen) {
    Rect r{main.left, main.top + main.height, main.width, window.height};
    // A main window ending at 800 and a window 300 high reach 1100; with the screen ending at 1000
    // the top becomes 700.
    const int screenBottom = screen.top + screen.height;
    if (r.top + r.height > screenBottom)
        r.top = screenBottom - r.height;
    return r;
}

Rect placeRight(const Rect& main, const Rect& window, const Rect& screen) {
    Rect r{main.left + main.width, main.top, window.width, main.height};
    const int screenRight = screen.left + screen.width;
    if (r.left + r.width > screenRight)
        r.left = screenRight - r.width;
    return r;
}

Rect placeOver(const Rect& main, const Rect& window, const Rect& screen) {
    Rect r{main.left + (main.width - window.width) / 2,
           main.top + (main.height - window.height) / 2, window.width, window.height};
    r.left = std::min(r.left, screen.left + screen.width - r.width);
    r.top = std::min(r.top, screen.top + screen.height - r.height);
    // The left and top limits come last so that they win: 1200 wide on a screen of 1000 gives -200
    // above, then 0.
    r.left = std::max(r.left, screen.left);
    r.top = std::max(r.top, screen.top);
    return r;
}

} // namespace lum::editor
