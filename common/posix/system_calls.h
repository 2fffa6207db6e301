#pragma once

#include "common/posix/file_descriptor.h"

#include <chrono>
#include <cstddef>

// Declared here, defined by the system's headers, so that this header
// brings none of them to its users.
struct pollfd;
struct sockaddr;

// The system calls the platform files make, each going on where a signal
// interrupted it (a handler installed without SA_RESTART, as lumtool's stop
// handler is), so that no caller retries by hand and none forgets to. They
// fail as the calls do: -1 (or an empty descriptor) with errno set, never
// with EINTR.
namespace lum::posix {

using Clock = std::chrono::steady_clock;

// A poll without a time limit.
inline constexpr std::chrono::milliseconds kNoTimeLimit{-1};

// open(2); `mode` for O_CREAT.
FileDescriptor Open(const char* path, int flags, unsigned mode = 0);

// read(2), write(2), recv(2), send(2): the bytes moved, 0 at the end of
// the input, -1 with errno.
std::ptrdiff_t Read(int fd, void* buffer, std::size_t count);
std::ptrdiff_t Write(int fd, const void* buffer, std::size_t count);
std::ptrdiff_t Receive(int fd, void* buffer, std::size_t count, int flags);
std::ptrdiff_t Send(int fd, const void* buffer, std::size_t count, int flags);

// poll(2) until `deadline`: an interrupted wait goes on for the time that
// is left, and 0 (nothing ready) comes only once the deadline has passed.
int Poll(pollfd* fds, std::size_t count, Clock::time_point deadline);
// The same for `timeout` from now; kNoTimeLimit (any negative) waits until
// a descriptor is ready.
int Poll(pollfd* fds, std::size_t count, std::chrono::milliseconds timeout);

// connect(2). An interrupted connect goes on in the system: a blocking
// socket waits for it here; a non-blocking one reports EINPROGRESS, as when
// it had not been interrupted.
int Connect(int fd, const sockaddr* address, unsigned length);
// The outcome of a non-blocking connect once the socket is writable: 0, or
// the errno it failed with.
int ConnectError(int fd);

// accept4(2); `peer` and `length` as accept4 takes them (null: unwanted).
FileDescriptor Accept(int listener, sockaddr* peer, unsigned* length, int flags);

// flock(2).
int Flock(int fd, int operation);

} // namespace lum::posix
