#pragma once

#include "emulator/interpreter/effect_set.h"
#include "emulator/interpreter/host.h"
#include "emulator/interpreter/machine.h"

#include <cstdint>
#include <span>

// The player of effect programs: what the emulator window starts and stops.
//
//   MyHost host;                                    // window, clock, program file
//   Engine engine{host, lum::effects::standardEffects(), 64};
//   engine.clearStop();                             // Start
//   engine.run();                                   // blocks until stopped
//
// run() calls the host to show frames and, whenever it waits, to handle
// window messages, so it can run nested inside a window's event loop (the
// window's handlers then run inside Host::processMessages/waitUntil) or on a
// worker thread (the host then posts frames to the window and sleeps in
// waitUntil). requestStop() may be called from any thread or handler.
namespace lum::interpreter {

class Engine {
public:
    // `width` is the display width W: 8..664, a multiple of 8.
    Engine(Host& host, const EffectSet& effects, int width);

    // Plays the program pass after pass, reloading it at the start of every
    // pass, until the stop flag is seen at an end of pass. Once the flag is
    // set the rest of the pass runs through without drawing or waiting.
    // Does not clear the flag: Start does that with clearStop().
    void run();

    void requestStop() { machine_.requestStop(); }
    void clearStop() { machine_.clearStop(); }
    bool stopRequested() const { return machine_.stopRequested(); }

    // Only between runs.
    void setWidth(int width) { machine_.setWidth(width); }
    int width() const { return machine_.width(); }

    // The first W columns of the screen buffer; it keeps its picture between
    // passes and runs.
    std::span<const std::uint8_t> screen() const {
        return machine_.screen().first(static_cast<std::size_t>(machine_.width()));
    }

    Machine& machine() { return machine_; }

private:
    void playPass();
    void readClearTail();

    Machine machine_;
    EffectSet effects_;
};

} // namespace lum::interpreter
