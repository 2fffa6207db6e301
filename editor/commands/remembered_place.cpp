#include "editor/commands/remembered_place.h"

#include <algorithm>

namespace lum::editor {

Rect startPlace(const std::optional<Rect>& remembered, Size designed, Size minimum,
                const Rect& area) {
    if (!remembered)
        return {area.left + (area.width - designed.width) / 2,
                area.top + (area.height - designed.height) / 2, designed.width, designed.height};
    Rect r = *remembered;
    // A window larger than the screen it now opens on (a smaller monitor)
    // shrinks to it, but never below its minimum size.
    r.width = std::max(minimum.width, std::min(r.width, area.width));
    r.height = std::max(minimum.height, std::min(r.height, area.height));
    r.left = std::max(area.left, std::min(r.left, area.left + area.width - r.width));
    r.top = std::max(area.top, std::min(r.top, area.top + area.height - r.height));
    return r;
}

} // namespace lum::editor
