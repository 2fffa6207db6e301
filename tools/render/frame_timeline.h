#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Turns the frames of a play, each shown at a moment of the sign's clock, into
// the frames of an animation whose delays come in whole units of a quantum
// (10 ms for a GIF). The boundaries between frames are rounded to the quantum
// on the running clock, so rounding errors never add up: the total stays
// within half a quantum of the play's time. A frame that would last fewer
// than the minimum units is folded into the next one (the next starts where
// it would have started), and identical consecutive frames become one.
namespace lum::render {

class FrameTimeline {
public:
    struct Rules {
        int quantumMs = 10;
        int minimumUnits = 2; // no frame shorter than this, but a lone one
    };
    // Called with each finished frame and its length in milliseconds (a
    // multiple of the quantum); the span is valid only during the call.
    using Emit = std::function<void(std::span<const std::uint8_t> columns, std::int64_t ms)>;

    FrameTimeline(Rules rules, Emit emit) : rules_(rules), emit_(std::move(emit)) {}

    // The picture changes to `columns` at `timeMs` (never earlier than the
    // previous call).
    void frame(std::int64_t timeMs, std::span<const std::uint8_t> columns);

    // The play ends at `endMs`; the last frame is emitted.
    void finish(std::int64_t endMs);

    // The animation's length so far, in milliseconds.
    std::int64_t emittedMs() const { return emittedUnits_ * rules_.quantumMs; }

private:
    std::int64_t units(std::int64_t ms) const;
    void close(std::int64_t endUnits, bool last);
    void commit(std::int64_t endUnits);

    Rules rules_;
    Emit emit_;
    std::vector<std::uint8_t> pending_; // on screen since boundary_, not decided yet
    bool hasPending_ = false;
    std::vector<std::uint8_t> held_; // decided, but may still grow
    bool hasHeld_ = false;
    std::int64_t heldStart_ = 0;
    std::int64_t boundary_ = 0; // where the held frame ends, in units
    std::int64_t emittedUnits_ = 0;
};

} // namespace lum::render
