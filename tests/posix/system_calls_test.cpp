/*
 * Checks that the blocking wrappers for poll, read and the wake pipe carry on when signals
 * interrupt them. The Interrupted fixture counts SIGUSR1 in a handler while a second thread keeps
 * sending it to the test's thread. Timed waits must last until their deadline, and untimed ones
 * must end with the data a writer thread sends. A last test checks the errno left by a failed
 * Open().
 */
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace posix = lum::posix;

std::atomic<int> signalsTaken{0};

extern "C" void CountSignal(int) {
    // A handler may do very little safely; a lock-free atomic addition is allowed.
    signalsTaken.fetch_add(1);
}

// A handler installed without SA_RESTART, as lumtool's stop handler is, so
// that every blocking call it lands in fails with EINTR; and a thread that
// keeps sending the signal to the test's thread until told to stop.
class Interrupted : public testing::Test {
protected:
    void SetUp() override {
        struct sigaction sa {};
        sa.sa_handler = CountSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        ASSERT_EQ(sigaction(SIGUSR1, &sa, &previous_), 0);
        // The counter is global, so it starts again from zero for each test of the fixture.
        signalsTaken = 0;
    }
    void TearDown() override {
        // The sender must have ended before the old action returns, because the default action of
        // SIGUSR1 would end the process. A second call after the test's own does no harm: the
        // thread is no longer joinable.
        StopSignals();
        sigaction(SIGUSR1, &previous_, nullptr);
    }

    void StartSignals() {
        // pthread_self() is evaluated here, in the test's thread; inside the lambda's body it
        // would name the sender.
        sender_ = std::thread([this, target = pthread_self()] {
            // The pace only spreads the signals over the wait.
            while (!stop_) {
                pthread_kill(target, SIGUSR1);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    void StopSignals() {
        stop_ = true;
        if (sender_.joinable())
            sender_.join();
    }

    std::atomic<bool> stop_{false};
    std::thread sender_;
    struct sigaction previous_ {};
};

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int ends[2] = {-1, -1};
};

TEST_F(Interrupted, PollWaitsOutTheTimeLeft) {
    Pipe p;
    pollfd fd{p.ends[0], POLLIN, 0};
    const auto deadline = posix::Clock::now() + 100ms;
    StartSignals();
    const int r = posix::Poll(&fd, 1, deadline);
    // The time is taken before StopSignals(), so waiting for the sender to finish cannot hide an
    // early return.
    const auto returned = posix::Clock::now();
    StopSignals();
    EXPECT_EQ(r, 0);
    EXPECT_GE(returned, deadline);
    EXPECT_GT(signalsTaken.load(), 0);
}

TEST_F(Interrupted, PollReturnsWhatBecameReady) {
    Pipe p;
    pollfd fd{p.ends[0], POLLIN, 0};
    StartSignals();
    std::thread writer([&] {
        // Holding the byte back until five signals have been handled gives them time to land in
        // the wait.
        while (signalsTaken.load() < 5)
            std::this_thread::yield();
        const char b = 1;
        EXPECT_EQ(::write(p.ends[1], &b, 1), 1);
    });
    const int r = posix::Poll(&fd, 1, posix::kNoTimeLimit);
    writer.join();
    StopSignals();
    EXPECT_EQ(r, 1);
    EXPECT_NE(fd.revents & POLLIN, 0);
}

TEST_F(Interrupted, ReadGoesOnUntilBytesCome) {
    Pipe p;
    StartSignals();
    std::thread writer([&] {
        while (signalsTaken.load() < 5)
            std::this_thread::yield();
        const char b = 'x';
        EXPECT_EQ(::write(p.ends[1], &b, 1), 1);
    });
    char got = 0;
    const auto n = posix::Read(p.ends[0], &got, 1);
    writer.join();
    StopSignals();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(got, 'x');
}

TEST_F(Interrupted, WakePipeWaitsOutItsTimeout) {
    posix::WakePipe pipe;
    const auto deadline = posix::Clock::now() + 50ms;
    StartSignals();
    const bool woken = pipe.Wait(50ms);
    const auto returned = posix::Clock::now();
    StopSignals();
    EXPECT_FALSE(woken);
    EXPECT_GE(returned, deadline);
}

TEST(SystemCalls, OpenReportsErrno) {
    const posix::FileDescriptor fd = posix::Open("/nonexistent-folder/file", O_RDONLY);
    EXPECT_FALSE(fd.valid());
    // errno still has to hold the cause from Open() after valid() has been called.
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
