/*
 * Gives tests a serial line without hardware: a pseudo-terminal pair, and a thread that gathers
 * the bytes arriving on a descriptor. The thread appends to a buffer under a mutex, and the
 * waiting and counting calls read it under the same mutex. A pipe ends the thread, which otherwise
 * sits in poll with no time limit.
 */
#include "tests/serial/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace lum::test {

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    // Raw mode turns off echo and newline translation; without it the terminal layer would change
    // the bytes under test.
    termios t{};
    tcgetattr(master_, &t);
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    // Close-on-exec keeps a program started by a test from inheriting the ends and holding the
    // line open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
    close(slave_);
    close(master_);
}

void PtyPair::SendFromFar(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the far end failed");
}

// The descriptor is borrowed: the destructor closes the pipe but not fd, so fd has to stay open
// until the reader is gone.
FarEndReader::FarEndReader(int fd) : fd_(fd) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    stopRead_ = p[0];
    stopWrite_ = p[1];
    thread_ = std::thread([this] { Run(); });
}

FarEndReader::~FarEndReader() {
    const char b = 1;
    // One byte makes the pipe readable and wakes the thread. The join must come before the closes,
    // as the thread still polls stopRead_.
    [[maybe_unused]] ssize_t n = write(stopWrite_, &b, 1);
    thread_.join();
    close(stopRead_);
    close(stopWrite_);
}

void FarEndReader::Run() {
    std::uint8_t buf[4096];
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) {
            // The device end is closed for now; wait for it to come back.
            pollfd stop{stopRead_, POLLIN, 0};
            // A closed device end makes poll return at once, so this 5 ms wait keeps the loop from
            // spinning while still noticing a stop.
            if (poll(&stop, 1, 5) > 0)
                return;
            continue;
        }
        std::lock_guard lock(mutex_);
        data_.insert(data_.end(), buf, buf + n);
        arrived_.notify_all();
    }
}

// Returns everything gathered since the start, as nothing is taken out of the buffer. That can be
// more than n bytes, or fewer after a timeout, so callers check the size.
std::vector<std::uint8_t> FarEndReader::WaitFor(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return data_.size() >= n; });
    return data_;
}

std::size_t FarEndReader::Count() {
    std::lock_guard lock(mutex_);
    return data_.size();
}

} // namespace lum::test
