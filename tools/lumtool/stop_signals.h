#pragma once

#include <csignal>

// Ctrl+C, SIGTERM and SIGHUP as a request to stop, while an object of this
// class lives: transfers then stop between two bytes and close their ports
// cleanly instead of dying mid-byte.
namespace lum::tool {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Any thread: whether a stop signal came since the object was made.
    static bool Requested();

private:
    struct sigaction previous_[3]{};
};

} // namespace lum::tool
