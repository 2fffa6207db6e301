/*
 * Turns three signals into one flag: the constructor clears it and installs the handler, the
 * destructor puts back the saved actions, and previous_ is matched to kStopSignals by index.
 */
#include "tools/lumtool/stop_signals.h"

#include <atomic>

namespace lum::tool {

namespace {

constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
    interrupted = true;
}

} // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in; the other way round, a signal arriving in between would
    // be lost.
    interrupted = false;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(kStopSignals[i], &sa, &previous_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i)
        sigaction(kStopSignals[i], &previous_[i], nullptr);
}

bool StopSignals::Requested() {
    return interrupted;
}

} // namespace lum::tool
