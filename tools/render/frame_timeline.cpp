#include "tools/render/frame_timeline.h"

#include <algorithm>

namespace lum::render {

std::int64_t FrameTimeline::units(std::int64_t ms) const {
    return (ms + rules_.quantumMs / 2) / rules_.quantumMs;
}

void FrameTimeline::frame(std::int64_t timeMs, std::span<const std::uint8_t> columns) {
    if (hasPending_)
        close(units(timeMs), false);
    pending_.assign(columns.begin(), columns.end());
    hasPending_ = true;
}

void FrameTimeline::finish(std::int64_t endMs) {
    if (hasPending_)
        close(units(endMs), true);
    hasPending_ = false;
    if (hasHeld_) {
        emit_(held_, (boundary_ - heldStart_) * rules_.quantumMs);
        emittedUnits_ += boundary_ - heldStart_;
        hasHeld_ = false;
    }
}

void FrameTimeline::close(std::int64_t endUnits, bool last) {
    if (endUnits - boundary_ >= rules_.minimumUnits || (last && !hasHeld_)) {
        commit(endUnits);
    } else if (last) {
        // Too short to stand alone and nothing follows: the frame before
        // keeps the screen until the end, so the total stays exact.
        boundary_ = endUnits;
    }
    // Otherwise the frame is folded: the next one starts at boundary_.
}

void FrameTimeline::commit(std::int64_t endUnits) {
    if (hasHeld_ && held_ == pending_) {
        boundary_ = endUnits;
        return;
    }
    if (hasHeld_) {
        emit_(held_, (boundary_ - heldStart_) * rules_.quantumMs);
        emittedUnits_ += boundary_ - heldStart_;
    }
    held_.swap(pending_);
    hasHeld_ = true;
    heldStart_ = boundary_;
    boundary_ = endUnits;
}

} // namespace lum::render
