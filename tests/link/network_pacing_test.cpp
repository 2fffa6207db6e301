#include "editor/link/link_protocol.h"
#include "tests/support/net/loopback_server.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
namespace lk = lum::link;

namespace {

using Clock = std::chrono::steady_clock;

// The pacing's clock, simulated: it stands still while the sender works and
// jumps to the end of every wait, so the line's time is measured exactly
// and the test takes no time of its own.
struct SimulatedClock {
    std::shared_ptr<std::atomic<Clock::rep>> ticks = std::make_shared<std::atomic<Clock::rep>>(0);

    Clock::time_point Now() const { return Clock::time_point(Clock::duration(ticks->load())); }
    void SleepUntil(Clock::time_point t) const {
        Clock::rep now = ticks->load();
        while (t.time_since_epoch().count() > now &&
               !ticks->compare_exchange_weak(now, t.time_since_epoch().count())) {
        }
    }
};

// Notes, at every write, how many bytes had gone and when.
struct PaceRecorder : lk::TransferObserver {
    explicit PaceRecorder(SimulatedClock c) : clock(c) {}
    SimulatedClock clock;
    Clock::time_point opened;
    std::vector<std::pair<std::size_t, Clock::duration>> steps;

    void LinkOpened() override { opened = clock.Now(); }
    void Progress(std::size_t sent, std::size_t) override {
        steps.emplace_back(sent, clock.Now() - opened);
    }
};

TEST(NetworkPacing, AProgramTakesTheLinesTimeAndProgressNeverRunsAhead) {
    lum::test::LoopbackListener listener;
    std::vector<std::uint8_t> received;
    std::thread server([&] {
        const int fd = listener.Accept(5s);
        std::uint8_t buf[4096];
        for (ssize_t n; fd >= 0 && (n = recv(fd, buf, sizeof buf, 0)) > 0;)
            received.insert(received.end(), buf, buf + n);
        close(fd);
    });
    const SimulatedClock clock;
    lum::serial::TComm comm;
    lum::serial::NetOptions options;
    options.resolve = lum::test::LoopbackResolver{};
    options.now = [clock] { return clock.Now(); };
    options.sleepUntil = [clock](Clock::time_point t) { clock.SleepUntil(t); };
    comm.SetNetOptions(options);
    const std::vector<std::uint8_t> image(4096, 0x20);
    PaceRecorder recorder(clock);
    EXPECT_EQ(lk::SendProgram(comm, listener.Url("socket"), image, &recorder),
              lk::TransferResult::Completed);
    const Clock::duration took = clock.Now() - recorder.opened;
    server.join();

    const std::size_t total = lk::kPreambleLength + image.size();
    EXPECT_EQ(received.size(), total);
    // 11 bits a byte at 4800 baud: start bit, 8 data bits, 2 stop bits.
    const auto byteTime = std::chrono::duration<double>(11.0 / 4800);
    const auto lineTime = byteTime * static_cast<double>(total);
    EXPECT_NEAR(std::chrono::duration<double>(took).count(), lineTime.count(),
                0.05 * lineTime.count());
    double worstLead = 0;
    for (const auto& [sent, at] : recorder.steps)
        worstLead = std::max(
            worstLead,
            (byteTime * static_cast<double>(sent) - std::chrono::duration<double>(at)).count());
    EXPECT_LE(worstLead, 1.0) << "progress ran ahead of the line";
}

} // namespace
