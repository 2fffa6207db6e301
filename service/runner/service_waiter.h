#pragma once

#include "service/runner/service_clock.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The service's one wait: until the timer's moment, a transfer's end (any
// thread may wake it), a stop or reload signal, or a change to a watched
// file. No polling: one poll over a timerfd, a signalfd, an eventfd and an
// inotify descriptor. Files are watched through their folders, so that an
// editor that saves by writing a new file and renaming it over the old one
// is seen too.
namespace lum::service {

struct WaitResult {
    bool stop = false;                          // SIGTERM or SIGINT
    bool reload = false;                        // SIGHUP
    std::vector<std::filesystem::path> changed; // watched files that changed
};

class ServiceWaiter {
public:
    // Blocks SIGTERM, SIGINT and SIGHUP in the calling thread, so that they
    // reach only the signalfd: make it before any other thread, which then
    // inherits the mask. Throws std::system_error.
    ServiceWaiter();
    ~ServiceWaiter();
    ServiceWaiter(const ServiceWaiter&) = delete;
    ServiceWaiter& operator=(const ServiceWaiter&) = delete;

    // Watches these files from now on (and no others); empty paths are left out.
    void Watch(const std::vector<std::filesystem::path>& files);
    // `until` is the computer's clock reading to wake at; none: only events.
    // A change of the computer's clock wakes it too.
    WaitResult Wait(std::optional<TimePoint> until);
    // Any thread.
    void Wake();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lum::service
