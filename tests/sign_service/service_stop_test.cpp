/*
 * Ends the service while a program is being sent and checks what remains of that transfer. The
 * link used here never finishes by itself, so only the cancel request that follows SIGTERM gets
 * the loop's thread to its end. A byte counter shared with the link tells the test when the
 * transfer is under way. Service, log and state are read after the join, when the loop no longer
 * runs.
 */
#include "service/runner/service_loop.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace lum::service {
namespace {

using test::TempDir;
using test::writeFile;

// A sign whose line takes one byte at a time until the transfer is stopped.
SignLink EndlessLine(std::atomic<std::size_t>& sent) {
    SignLink l;
    // Holds a reference to the counter, which must therefore outlive the service using this link.
    l.sendProgram = [&sent](const std::string&, std::span<const std::uint8_t> program,
                            link::TransferMonitor& monitor) {
        monitor.LinkOpened();
        for (std::size_t i = 0;; ++i) {
            // Asked before each byte, so a cancel takes effect between two of them.
            if (monitor.CancelRequested())
                return link::TransferResult::Cancelled;
            // Starts over before the total is reached: three bytes give 0, 1, 2, 3, 0 and so on,
            // out of 4.
            monitor.Progress(i % (program.size() + 1), program.size() + 1);
            // Counts on through the rounds, so even a short program gets past the test's
            // threshold.
            sent = i + 1;
            std::this_thread::yield();
        }
    };
    l.sendClock = [](const std::string&, const std::function<link::ClockTime()>&,
                     link::TransferMonitor&) -> link::ClockTransfer {
        throw std::runtime_error("no clock here");
    };
    return l;
}

// SIGTERM in the middle of a transfer: the transfer stops between two bytes,
// is reported, and the state records no program for the sign.
TEST(ServiceStop, TerminateStopsARunningTransferAndRecordsNothingOfIt) {
    TempDir dir;
    writeFile(dir.path() / "a.abc",
              R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
              R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )"
              R"({"type": "text", "text": "A"}]}]})");
    test::ScheduleFile file;
    file.current.signs = {{"hall", "port-hall"}};
    file.current.entries = {{"hall", dir.path() / "a.abc"}};
    SimulatedClock clock{TimeOfLocal({2027, 1, 4, 8, 0, 0})};
    std::atomic<std::size_t> sent{0};
    std::ostringstream log;
    // Must exist before the loop's thread, which inherits the blocked signals; an unblocked
    // SIGTERM would end the test process.
    ServiceWaiter waiter;
    StateStore state(dir.path() / "state.sqlite", StateStore::Access::Writer);
    ServiceSetup setup;
    setup.scheduleFile = dir.path() / "schedule.toml";
    setup.load = file.Loader();
    setup.state = &state;
    setup.clock = &clock;
    setup.link = EndlessLine(sent);
    setup.log = &log;
    setup.wake = [&waiter] { waiter.Wake(); };
    SignService service(setup);
    ASSERT_TRUE(service.Start());
    std::thread loop([&] { RunService(service, waiter, clock, setup.scheduleFile); });
    // More than 100 bytes sent proves that the signal comes in the middle of a transfer, not
    // before it.
    ASSERT_TRUE(test::WaitUntil([&] { return sent > 100; }, [] {}));
    kill(getpid(), SIGTERM);
    loop.join();

    EXPECT_FALSE(service.Busy());
    EXPECT_NE(log.str().find("hall: stopped after "), std::string::npos) << log.str();
    const auto record = state.Find("hall");
    // A record for the sign may exist, but then without a program hash.
    EXPECT_TRUE(!record || record->programSha256.empty());
}

} // namespace
} // namespace lum::service
