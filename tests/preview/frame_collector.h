#pragma once

#include "editor/preview/preview_player.h"
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/simulated_host.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace lum::test {

using Frames = std::vector<std::vector<std::uint8_t>>;

// The time information items show in these tests.
inline constexpr fonts::LocalTime kFixedTime{2026, 3, 14, 15, 9, 26};

// Frames the preview player hands over on its worker thread, gathered until
// the test has as many as it wants.
class FrameCollector {
public:
    preview::PreviewPlayer::FrameHandler handler() {
        return [this](std::uint64_t, std::span<const std::uint8_t> columns) {
            const std::lock_guard lock(mutex_);
            frames_.emplace_back(columns.begin(), columns.end());
            changed_.notify_all();
        };
    }

    // The first `count` frames; waits for them (a generous limit only keeps
    // a broken player from hanging the test run).
    Frames first(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return frames_.size() >= count; });
        const std::size_t n = std::min(count, frames_.size());
        return Frames(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    std::size_t count() {
        const std::lock_guard lock(mutex_);
        return frames_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Frames frames_;
};

// The first `count` frames of `program` as `lumtool trace` plays it: the
// simulated host with its clock jumping to every deadline.
inline Frames tracedFrames(const std::vector<std::uint8_t>& program, int width, std::size_t count) {
    interpreter::SimulatedHost host(interpreter::SimulatedHost::fixedProgram(program));
    host.fixedTime = kFixedTime;
    interpreter::Engine engine(host, effects::standardEffects(), width);
    Frames frames;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t> columns) {
        if (frames.size() < count)
            frames.emplace_back(columns.begin(), columns.end());
        if (frames.size() == count)
            engine.requestStop();
    };
    // A message that draws nothing ends after its first pass.
    host.onPassEnd = [&] {
        if (frames.empty())
            engine.requestStop();
    };
    engine.clearStop();
    engine.run();
    return frames;
}

} // namespace lum::test
