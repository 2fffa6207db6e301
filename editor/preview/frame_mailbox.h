#pragma once

#include "common/display/display_width.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

// The latest frame of the player, handed from its worker thread to the
// window's thread. Frames the window has not taken yet are replaced: the
// screen shows the newest, and the worker never waits for the window.
namespace lum::preview {

struct Frame {
    std::uint64_t play = 0; // the PreviewPlayer::play() it belongs to
    std::array<std::uint8_t, display::kMaxColumns> columns{};
    std::size_t width = 0;
};

class FrameMailbox {
public:
    // Worker thread. True when the box was empty: the window is to be told.
    bool put(std::uint64_t play, std::span<const std::uint8_t> columns) {
        const std::lock_guard lock(mutex_);
        const bool wasEmpty = !frame_;
        Frame f;
        f.play = play;
        f.width = std::min(columns.size(), f.columns.size());
        std::copy_n(columns.begin(), f.width, f.columns.begin());
        frame_ = f;
        return wasEmpty;
    }
    // Window thread: the newest frame, leaving the box empty.
    std::optional<Frame> take() {
        const std::lock_guard lock(mutex_);
        std::optional<Frame> f = frame_;
        frame_.reset();
        return f;
    }

private:
    std::mutex mutex_;
    std::optional<Frame> frame_;
};

} // namespace lum::preview
