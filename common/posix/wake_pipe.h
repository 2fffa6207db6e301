#pragma once

#include "common/posix/file_descriptor.h"

#include <chrono>

namespace lum::posix {

// Wakes a thread that waits in poll: the waiter watches fd() beside its
// other descriptors, any other thread (or a signal handler) calls Wake().
// Wake-ups do not pile up: however many came, one Drain() takes them all,
// and fd() is readable again only after the next Wake(). Non-blocking on
// both sides, so a waker never waits.
class WakePipe {
public:
    // Throws std::system_error when the system has no descriptor to give.
    WakePipe();

    // Readable while a wake-up waits.
    int fd() const noexcept { return fd_.get(); }
    // Safe from any thread and from a signal handler (errno is kept).
    void Wake() noexcept;
    // Takes every wake-up that waits; whether there was one.
    bool Drain() noexcept;
    // Waits until woken (and takes the wake-ups) or until `timeout` has
    // passed (kNoTimeLimit: no limit); whether it was woken.
    bool Wait(std::chrono::milliseconds timeout);

private:
    FileDescriptor fd_;
};

} // namespace lum::posix
