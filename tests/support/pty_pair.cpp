/*
 * Opens a pseudo-terminal pair and runs background readers on its far end. Both readers share one
 * loop, which polls the terminal together with a stop pipe; one drops the bytes, the other appends
 * them to a buffer under a mutex and wakes the waiters. Destroying a reader writes to its pipe and
 * joins the thread, so a reader has to go before the pair whose descriptor it borrows.
 */
#include "tests/support/pty_pair.h"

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
    // Raw mode passes bytes through unchanged; otherwise the terminal would echo input and
    // translate line ends.
    termios t{};
    tcgetattr(master_, &t);
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    // Keeps child programs from holding either end open after an exec.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
    close(slave_);
    close(master_);
}

void PtyPair::SendFromFar(const std::string& bytes) {
    // A partial write counts as a failure too.
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the far end failed");
}

namespace {

// A pipe whose write end stops a reading thread.
void MakeStopPipe(int& readEnd, int& writeEnd) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    readEnd = p[0];
    writeEnd = p[1];
}

void StopAndJoin(int readEnd, int writeEnd, std::thread& thread) {
    const char b = 1;
    [[maybe_unused]] ssize_t n = write(writeEnd, &b, 1);
    // The join comes before the closes, so the thread never polls a closed descriptor.
    thread.join();
    close(readEnd);
    close(writeEnd);
}

// Reads `fd` until `stop` becomes readable, giving each piece to `take`.
template <class Take> void ReadUntilStopped(int fd, int stop, Take take) {
    std::uint8_t buf[4096];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        // A poll interrupted by a signal is simply tried again.
        if (poll(fds, 2, -1) < 0)
            continue;
        // Checked ahead of the data, so a steady stream cannot delay the stop; bytes still waiting
        // then stay unread.
        if (fds[1].revents != 0)
            return;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            // The device end is closed for now; wait for it to come back.
            pollfd stopped{stop, POLLIN, 0};
            // The 5 ms pause keeps the loop from spinning, as poll reports a hung-up terminal
            // immediately.
            if (poll(&stopped, 1, 5) > 0)
                return;
            continue;
        }
        take(buf, static_cast<std::size_t>(n));
    }
}

} // namespace

DrainedFarEnd::DrainedFarEnd(int fd) : fd_(fd) {
    // The pipe must exist before the thread starts, because the thread polls its read end.
    MakeStopPipe(stopRead_, stopWrite_);
    thread_ = std::thread([this] { ReadUntilStopped(fd_, stopRead_, [](auto*, std::size_t) {}); });
}

DrainedFarEnd::~DrainedFarEnd() {
    StopAndJoin(stopRead_, stopWrite_, thread_);
}

FarEndReader::FarEndReader(int fd) : fd_(fd) {
    MakeStopPipe(stopRead_, stopWrite_);
    thread_ = std::thread([this] { Run(); });
}

FarEndReader::~FarEndReader() {
    StopAndJoin(stopRead_, stopWrite_, thread_);
}

void FarEndReader::Run() {
    ReadUntilStopped(fd_, stopRead_, [this](const std::uint8_t* bytes, std::size_t n) {
        std::lock_guard lock(mutex_);
        data_.insert(data_.end(), bytes, bytes + n);
        arrived_.notify_all();
    });
}

std::vector<std::uint8_t> FarEndReader::WaitFor(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count runs from the first byte ever received, as nothing is removed: after 10 bytes,
    // waiting for 5 more takes n = 15. On a timeout the result is shorter than n.
    arrived_.wait_for(lock, timeout, [&] { return data_.size() >= n; });
    return data_;
}

std::size_t FarEndReader::Count() {
    std::lock_guard lock(mutex_);
    return data_.size();
}

} // namespace lum::test
