// An eventfd rather than a pipe: one descriptor, a counter that never
// fills up, and one read that takes every wake-up at once.
#include "common/posix/wake_pipe.h"

#include "common/posix/system_calls.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace lum::posix {

WakePipe::WakePipe() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (!fd_)
        throw std::system_error(errno, std::system_category(), "eventfd");
}

void WakePipe::Wake() noexcept {
    const int saved = errno;
    const std::uint64_t one = 1;
    // EAGAIN: the counter is full, so a wake-up already waits; nothing is lost.
    [[maybe_unused]] const auto n = Write(fd_.get(), &one, sizeof one);
    errno = saved;
}

bool WakePipe::Drain() noexcept {
    bool woken = false;
    std::uint64_t count = 0;
    while (Read(fd_.get(), &count, sizeof count) == static_cast<std::ptrdiff_t>(sizeof count))
        woken = true;
    return woken;
}

bool WakePipe::Wait(std::chrono::milliseconds timeout) {
    pollfd p{fd_.get(), POLLIN, 0};
    if (Poll(&p, 1, timeout) <= 0)
        return false;
    return Drain();
}

} // namespace lum::posix
