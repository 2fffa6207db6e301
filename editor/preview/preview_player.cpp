#include "editor/preview/preview_player.h"

#include "common/worker/worker.h"
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/host.h"
#include "emulator/interpreter/runtime_random.h"
#include "emulator/interpreter/system_time.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace lum::preview {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The engine's surroundings on the worker thread. The program is owned by
// the host for the whole session; the pause flag is shared with the window
// thread under the mutex. Every wait ends at once, for good, when the
// worker is asked to stop.
class WorkerHost final : public interpreter::Host {
public:
    WorkerHost(std::vector<std::uint8_t> program, std::uint64_t play,
               const PreviewPlayer::FrameHandler& onFrame, const PlayerOptions& options,
               bool paused)
        : program_(std::move(program)), play_(play), onFrame_(onFrame), options_(options),
          random_(options.seed), paused_(paused) {}

    // On the worker thread, before the engine runs: the stop its waits honour.
    void setStop(std::stop_token stop) { stop_ = std::move(stop); }
    void setPaused(bool paused) {
        {
            const std::lock_guard lock(mutex_);
            paused_ = paused;
        }
        wake_.notify_all();
    }

    // Real time less the time spent paused, so that a held frame or a pause
    // goes on where it stood.
    std::int64_t nowMilliseconds() override {
        if (options_.timing == Timing::Simulated)
            return simulatedNow_;
        const auto elapsed = SteadyClock::now() - start_ - pausedFor_;
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }
    void processMessages() override { waitWhilePaused(); }
    void waitUntil(std::int64_t deadline) override {
        waitWhilePaused();
        if (options_.timing == Timing::Simulated) {
            simulatedNow_ = std::max(simulatedNow_, deadline);
            return;
        }
        std::unique_lock lock(mutex_);
        const auto until = start_ + pausedFor_ + std::chrono::milliseconds(deadline);
        wake_.wait_until(lock, stop_, until, [this] { return paused_; });
    }
    void showFrame(std::uint8_t, std::span<const std::uint8_t> columns) override {
        passShowedSomething_ = true;
        onFrame_(play_, columns);
    }
    // At the sign's speed: every frame is held.
    bool fastDrawing() override { return false; }
    std::optional<std::vector<std::uint8_t>> loadProgram() override { return program_; }
    fonts::LocalTime localTime() override {
        return options_.fixedTime ? *options_.fixedTime : interpreter::systemLocalTime();
    }
    int random() override { return random_.next(); }
    void pauseStarted(int) override { passShowedSomething_ = true; }
    // A pass that neither draws nor pauses (a message with nothing to show)
    // would repeat as fast as it computes: it is shown once, and the worker
    // then sleeps until the playback is abandoned.
    void passEnded() override {
        if (!passShowedSomething_) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop_, [] { return false; });
        }
        passShowedSomething_ = false;
    }

private:
    void waitWhilePaused() {
        std::unique_lock lock(mutex_);
        if (!paused_ || stop_.stop_requested())
            return;
        const auto began = SteadyClock::now();
        wake_.wait(lock, stop_, [this] { return !paused_; });
        pausedFor_ += SteadyClock::now() - began;
    }

    std::vector<std::uint8_t> program_;
    std::uint64_t play_;
    const PreviewPlayer::FrameHandler& onFrame_;
    const PlayerOptions& options_;
    interpreter::RuntimeRandom random_;
    const SteadyClock::time_point start_ = SteadyClock::now();
    SteadyClock::duration pausedFor_{};
    std::int64_t simulatedNow_ = 0;
    bool passShowedSomething_ = false;

    std::stop_token stop_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool paused_;
};

} // namespace

// One playback: its host, its engine and the thread that runs them. The
// thread owns the engine's state while it runs; the window thread only asks
// it to stop and sets the host's pause flag, then joins. A playback that
// fails (no memory for a frame) ends; the strip keeps its last frame, and the
// next edit starts another.
class PreviewPlayer::Session {
public:
    Session(std::vector<std::uint8_t> program, std::uint64_t play, int width,
            const FrameHandler& onFrame, const PlayerOptions& options, bool paused)
        : host_(std::move(program), play, onFrame, options, paused),
          engine_(host_, effects::standardEffects(), width),
          worker_([this](std::stop_token stop) { run(std::move(stop)); }) {}

    void setPaused(bool paused) { host_.setPaused(paused); }

private:
    void run(std::stop_token stop) {
        // The engine runs the rest of its pass through without drawing or
        // waiting, then returns.
        const std::stop_callback halt(stop, [this] { engine_.requestStop(); });
        host_.setStop(std::move(stop));
        engine_.run();
    }

    WorkerHost host_;
    interpreter::Engine engine_;
    // Last: the thread starts once everything above exists.
    worker::Worker worker_;
};

PreviewPlayer::PreviewPlayer(FrameHandler onFrame, PlayerOptions options)
    : onFrame_(std::move(onFrame)), options_(std::move(options)) {}

PreviewPlayer::~PreviewPlayer() {
    stop();
}

void PreviewPlayer::play(std::vector<std::uint8_t> program, int width) {
    stop();
    session_ =
        std::make_unique<Session>(std::move(program), ++plays_, width, onFrame_, options_, paused_);
}

void PreviewPlayer::stop() {
    session_.reset();
}

void PreviewPlayer::setPaused(bool paused) {
    paused_ = paused;
    if (session_)
        session_->setPaused(paused);
}

} // namespace lum::preview
