#include "editor/link/link_protocol.h"
#include "tests/serial/loopback_server.h"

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

// Notes, at every write, how many bytes had gone and when.
struct PaceRecorder : lk::TransferObserver {
    Clock::time_point opened;
    std::vector<std::pair<std::size_t, Clock::duration>> steps;

    void LinkOpened() override { opened = Clock::now(); }
    void Progress(std::size_t sent, std::size_t) override {
        steps.emplace_back(sent, Clock::now() - opened);
    }
};

TEST(NetworkPacing, AProgramTakesTheLinesTimeAndProgressNeverRunsAhead) {
    // Twenty times the sign's line, so that the test takes well under a
    // second; the allowances below shrink by the same factor.
    constexpr std::uint32_t kBaud = 96000;
    constexpr double kScale = 4800.0 / kBaud;
    lum::test::LoopbackListener listener;
    std::vector<std::uint8_t> received;
    std::thread server([&] {
        const int fd = listener.Accept(5s);
        std::uint8_t buf[4096];
        for (ssize_t n; fd >= 0 && (n = recv(fd, buf, sizeof buf, 0)) > 0;)
            received.insert(received.end(), buf, buf + n);
        close(fd);
    });
    lum::serial::TComm comm;
    lum::serial::NetOptions options;
    options.resolve = lum::test::LoopbackResolver{};
    options.paceBaud = kBaud;
    comm.SetNetOptions(options);
    const std::vector<std::uint8_t> image(4096, 0x20);
    PaceRecorder recorder;
    EXPECT_EQ(lk::SendProgram(comm, listener.Url("socket"), image, &recorder),
              lk::TransferResult::Completed);
    const Clock::duration took = Clock::now() - recorder.opened;
    server.join();

    const std::size_t total = lk::PREAMBLE_LENGTH + image.size();
    EXPECT_EQ(received.size(), total);
    // 11 bits a byte: start bit, 8 data bits, 2 stop bits.
    const auto byteTime = std::chrono::duration<double>(11.0 / kBaud);
    const auto lineTime = byteTime * static_cast<double>(total);
    EXPECT_NEAR(std::chrono::duration<double>(took).count(), lineTime.count(),
                0.05 * lineTime.count());
    double worstLead = 0;
    for (const auto& [sent, at] : recorder.steps)
        worstLead = std::max(
            worstLead,
            (byteTime * static_cast<double>(sent) - std::chrono::duration<double>(at)).count());
    EXPECT_LE(worstLead, 1.0 * kScale) << "progress ran ahead of the line";
}

} // namespace
