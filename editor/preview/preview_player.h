#pragma once

#include "emulator/fonts/fonts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The live preview's player: the emulator's engine and effects playing a
// program held in memory on a worker thread of its own, so that the window
// never waits for a frame or a pause. Frames go to a handler on the worker
// thread; the window copies them and draws them on its own thread.
namespace lum::preview {

// How the player's clock runs: the computer's steady clock, or a clock that
// jumps to every deadline (tests and benchmarks: exact timing, no waiting).
enum class Timing { Real, Simulated };

struct PlayerOptions {
    Timing timing = Timing::Real;
    std::uint32_t seed = 1; // the run-time random generator's start, as the emulator's
    // The time information items show; the computer's local time when empty.
    std::optional<fonts::LocalTime> fixedTime;
};

// What a program player does; the preview model drives it and tests replace
// it.
class ProgramPlayer {
public:
    virtual ~ProgramPlayer() = default;
    // Abandons what plays at once and plays `program` pass after pass on a
    // display `width` columns wide.
    virtual void play(std::vector<std::uint8_t> program, int width) = 0;
    // Abandons what plays; the last frame stays where it was shown.
    virtual void stop() = 0;
    // Holds the playback where it is, or lets it go on.
    virtual void setPaused(bool paused) = 0;
};

class PreviewPlayer final : public ProgramPlayer {
public:
    // Called on the worker thread for every frame: the number of the play()
    // it belongs to and the W columns of the screen (bit 7 the top row),
    // valid only during the call.
    using FrameHandler =
        std::function<void(std::uint64_t play, std::span<const std::uint8_t> columns)>;

    explicit PreviewPlayer(FrameHandler onFrame, PlayerOptions options = {});
    ~PreviewPlayer() override;
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    void play(std::vector<std::uint8_t> program, int width) override;
    void stop() override;
    void setPaused(bool paused) override;
    // The number of the last play(): frames of earlier ones may still be on
    // their way to the window when it restarts.
    std::uint64_t currentPlay() const { return plays_; }

private:
    class Session;

    FrameHandler onFrame_;
    PlayerOptions options_;
    bool paused_ = false;
    std::uint64_t plays_ = 0;
    std::unique_ptr<Session> session_;
};

} // namespace lum::preview
