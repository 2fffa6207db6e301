/*
 * Tests that wake-ups sent through a WakePipe stay pending, however many there are, until one
 * Drain or Wait takes them all. Readable peeks at the descriptor between those calls without using
 * anything up.
 */
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <thread>

namespace {

using lum::posix::kNoTimeLimit;
using lum::posix::WakePipe;
using namespace std::chrono_literals;

bool Readable(const WakePipe& pipe) {
    // The zero timeout makes poll report the present state at once, and poll reads no data, so a
    // pending wake-up stays pending.
    pollfd p{pipe.fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(WakePipe, StartsQuiet) {
    WakePipe pipe;
    EXPECT_FALSE(Readable(pipe));
    EXPECT_FALSE(pipe.Drain());
    EXPECT_FALSE(pipe.Wait(0ms));
}

TEST(WakePipe, OneDrainTakesManyWakeUps) {
    WakePipe pipe;
    // More than a pipe's buffer holds: no waker ever waits or fails.
    for (int i = 0; i < 100000; ++i)
        pipe.Wake();
    EXPECT_TRUE(Readable(pipe));
    EXPECT_TRUE(pipe.Drain());
    EXPECT_FALSE(Readable(pipe));
    EXPECT_FALSE(pipe.Drain());
}

TEST(WakePipe, WakesAnotherThreadThatWaits) {
    WakePipe pipe;
    bool woken = false;
    std::thread waiter([&] { woken = pipe.Wait(kNoTimeLimit); });
    // Wake may run before or after the thread reaches Wait, and the test must pass either way.
    // woken is a plain bool, so it may be read only after join.
    pipe.Wake();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_FALSE(Readable(pipe));
}

TEST(WakePipe, AWakeUpBeforeTheWaitIsKept) {
    WakePipe pipe;
    pipe.Wake();
    EXPECT_TRUE(pipe.Wait(kNoTimeLimit));
    EXPECT_FALSE(pipe.Wait(0ms));
}

TEST(WakePipe, FdIsWatchedBesideOtherDescriptors) {
    WakePipe pipe;
    pipe.Wake();
    // poll skips a negative descriptor, so the count of 1 can come only from the pipe.
    pollfd fds[2] = {{-1, POLLIN, 0}, {pipe.fd(), POLLIN, 0}};
    EXPECT_EQ(lum::posix::Poll(fds, 2, kNoTimeLimit), 1);
    EXPECT_NE(fds[1].revents & POLLIN, 0);
}

} // namespace
