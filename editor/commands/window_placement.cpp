#include "editor/commands/window_placement.h"

namespace lum::editor {

Rect placeBelow(const Rect& main, const Rect& window, const Rect& screen) {
    Rect r{main.left, main.top + main.height, main.width, window.height};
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

} // namespace lum::editor
