#pragma once

// Where the editor puts its check, link and image editor windows the first
// time they are shown: beside or over the main window, inside the screen's
// available area.
namespace lum::editor {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A window that still stands at its designed position (-100, -100) has never
// been placed.
inline constexpr int kDesignLeft = -100;
inline constexpr int kDesignTop = -100;
constexpr bool atDesignPosition(const Rect& r) {
    return r.left == kDesignLeft && r.top == kDesignTop;
}

// The check window: under the main window at its width; moved up so that its
// bottom stays on the screen.
Rect placeBelow(const Rect& main, const Rect& window, const Rect& screen);
// The link window: right of the main window at its height; moved left so that
// its right edge stays on the screen.
Rect placeRight(const Rect& main, const Rect& window, const Rect& screen);
// The image editor: centred over the main window at its own size; moved so
// that the whole of it, its status bar included, stays on the screen (its
// top left corner wins where it is larger than the screen).
Rect placeOver(const Rect& main, const Rect& window, const Rect& screen);

} // namespace lum::editor
