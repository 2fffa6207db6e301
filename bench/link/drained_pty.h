/*
 * Opens a pseudo-terminal in raw mode and lets a background thread throw away what is written to
 * the device at Path(), so that a writer there does not stall on a full buffer.
 */
#pragma once

#include <atomic>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace lum::bench {

// A pseudo-terminal whose far end is read and discarded.
class DrainedPty {
public:
    DrainedPty() {
        char name[256] = {};
        openpty(&master_, &slave_, name, nullptr, nullptr);
        path_ = name;
        termios t{};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        reader_ = std::thread([this] {
            char buf[4096];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && read(master_, buf, sizeof buf) <= 0)
                    std::this_thread::yield();
            }
        });
    }
    ~DrainedPty() {
        stop_ = true;
        // The thread sees the flag within about 50 ms, its poll timeout; the descriptors it uses
        // are closed only after it has ended.
        reader_.join();
        close(slave_);
        close(master_);
    }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

} // namespace lum::bench
