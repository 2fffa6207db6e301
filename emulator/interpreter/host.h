#pragma once

#include "emulator/fonts/fonts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Everything the engine needs from its surroundings. The emulator window,
// `lumtool trace`, the tests and the fuzzer each supply one; the engine itself
// knows no window, file or clock.
//
// Every function is called on the thread that runs Engine::run().
namespace lum::interpreter {

class Host {
public:
    virtual ~Host() = default;

    // Elapsed time in whole milliseconds on a steady clock.
    virtual std::int64_t nowMilliseconds() = 0;

    // Handles the window messages that are pending, without waiting.
    virtual void processMessages() = 0;

    // Handles window messages while the engine waits for `deadline` (on the
    // nowMilliseconds() scale). May return early, for example after a message
    // or a stop request: the engine checks its stop flag and the clock and
    // calls again. The default only handles what is pending, so the engine
    // polls.
    virtual void waitUntil(std::int64_t deadline) {
        (void)deadline;
        processMessages();
    }

    // Shows one frame: the first W column bytes of the screen buffer (bit 7
    // the top row). `speed` is the value the frame is held for. The span is
    // valid only during the call.
    virtual void showFrame(std::uint8_t speed, std::span<const std::uint8_t> columns) = 0;

    // The fast drawing option, read at every frame: frames are not held.
    virtual bool fastDrawing() = 0;

    // The bytes of the effect program, read at the start of every pass; no
    // value when the program cannot be read whole (missing file, short read).
    virtual std::optional<std::vector<std::uint8_t>> loadProgram() = 0;

    // The local date and time that information items show.
    virtual fonts::LocalTime localTime() = 0;

    // The next number of the run-time random generator, 0..32767 (see
    // RuntimeRandom).
    virtual int random() = 0;

    // Told when a pause of `milliseconds` begins (not while stopping).
    virtual void pauseStarted(int milliseconds) { (void)milliseconds; }

    // Told at every end of pass, after the text state is reset and before the
    // stop flag is tested; a host may request the stop here.
    virtual void passEnded() {}
};

} // namespace lum::interpreter
