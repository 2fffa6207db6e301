/*
 * Runs system calls so that an interrupting signal does not reach the caller as an error. Simple
 * calls share one retry loop; a timed wait works out its remaining time afresh from a fixed
 * deadline on every pass; connecting, which cannot just be repeated, waits for the socket and then
 * asks it for the outcome.
 */
#include "common/posix/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <type_traits>
#include <unistd.h>

namespace lum::posix {

// The header spells these types out to avoid the system's headers; a platform where they differ
// must not compile.
static_assert(std::is_same_v<ssize_t, std::ptrdiff_t>);
static_assert(std::is_same_v<socklen_t, unsigned>);
static_assert(std::is_same_v<mode_t, unsigned>);

namespace {

// Runs `call` again for as long as a signal interrupts it.
template <class Call> auto Retried(Call call) {
    for (;;) {
        const auto r = call();
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

// Milliseconds until `deadline`, rounded up, so that a wait never ends just
// before it.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    // With 0.2 ms left this gives 1; rounding down would give 0 and make Poll spin until the
    // deadline.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

FileDescriptor Open(const char* path, int flags, unsigned mode) {
    // A failed open yields -1, which the FileDescriptor holds as empty, with errno left for the
    // caller.
    return FileDescriptor(Retried([&] { return ::open(path, flags, mode); }));
}

std::ptrdiff_t Read(int fd, void* buffer, std::size_t count) {
    return Retried([&] { return ::read(fd, buffer, count); });
}

std::ptrdiff_t Write(int fd, const void* buffer, std::size_t count) {
    return Retried([&] { return ::write(fd, buffer, count); });
}

std::ptrdiff_t Receive(int fd, void* buffer, std::size_t count, int flags) {
    return Retried([&] { return ::recv(fd, buffer, count, flags); });
}

std::ptrdiff_t Send(int fd, const void* buffer, std::size_t count, int flags) {
    return Retried([&] { return ::send(fd, buffer, count, flags); });
}

int Poll(pollfd* fds, std::size_t count, Clock::time_point deadline) {
    for (;;) {
        // A deadline already past still polls once with 0, so descriptors that are ready are
        // reported.
        const int r = ::poll(fds, count, MillisecondsUntil(deadline));
        if (r > 0 || (r < 0 && errno != EINTR))
            return r;
        if (r == 0 && Clock::now() >= deadline)
            return 0;
    }
}

int Poll(pollfd* fds, std::size_t count, std::chrono::milliseconds timeout) {
    // Zero becomes a deadline of now, a single check. A negative timeout must not get this far, as
    // its deadline would already have passed.
    if (timeout >= std::chrono::milliseconds::zero())
        return Poll(fds, count, Clock::now() + timeout);
    return Retried([&] { return ::poll(fds, count, -1); });
}

int Connect(int fd, const sockaddr* address, unsigned length) {
    if (::connect(fd, address, length) == 0)
        return 0;
    if (errno != EINTR)
        return -1;
    // Calling connect again would report EALREADY or EISCONN instead of the outcome, so the
    // attempt under way is followed instead.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
        errno = EINPROGRESS;
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    if (Poll(&p, 1, kNoTimeLimit) < 0)
        return -1;
    // Writable means only that the attempt has ended; a refused connection wakes the poll too.
    if (const int error = ConnectError(fd); error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int ConnectError(int fd) {
    // Reading SO_ERROR also clears it, so a second call no longer sees the same failure.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

FileDescriptor Accept(int listener, sockaddr* peer, unsigned* length, int flags) {
    return FileDescriptor(Retried([&] { return ::accept4(listener, peer, length, flags); }));
}

int Flock(int fd, int operation) {
    return Retried([&] { return ::flock(fd, operation); });
}

} // namespace lum::posix
