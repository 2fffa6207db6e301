/*
 * Exercises ServiceControl from the test's threads while the service's loop works on another.
 * HeldLink stops uploads halfway, so a test can look at a running transfer and then release it or
 * have it cancelled. State and programs arrive in their own time, so tests poll with WaitUntil
 * instead of looking once. The loop is ended by a SIGTERM that the process sends to itself.
 */
#include "service/runner/notice.h"
#include "service/runner/service_control.h"
#include "service/runner/service_loop.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace lum::service {
namespace {

using test::TempDir;
using test::writeFile;

// The text goes into the JSON as it is, so it must hold no quotes, backslashes or control
// characters.
std::string TextDocument(const std::string& text) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )"
           R"({"type": "text", "text": ")" +
           text + R"("}]}]})";
}

// Signs that take half of each program at once and the rest when the test
// lets them, or stop between two bytes when asked.
class HeldLink {
public:
    SignLink Link() {
        SignLink l;
        l.sendProgram = [this](const std::string& port, std::span<const std::uint8_t> program,
                               link::TransferMonitor& monitor) {
            // Reported before the port is added to started_, so once Started() counts a transfer
            // its first half has already been reported.
            monitor.Progress(program.size() / 2, program.size());
            // The wait below gives the mutex up while it sleeps, which lets the transfers of
            // several signs be held at the same time and the test read the lists.
            std::unique_lock lock(mutex_);
            started_.push_back(port);
            // The monitor has no way to wake a wait: the fake looks at it
            // often, as a sender does between two bytes.
            while (!released_ && !monitor.CancelRequested())
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            // Checked before the transfer completes, so a cancelled program never appears in
            // received_, even if Release came at the same moment.
            if (monitor.CancelRequested())
                return link::TransferResult::Cancelled;
            monitor.Progress(program.size(), program.size());
            received_.push_back({program.begin(), program.end()});
            return link::TransferResult::Completed;
        };
        l.sendClock = [](const std::string&, const std::function<link::ClockTime()>& now,
                         link::TransferMonitor&) {
            return link::ClockTransfer{link::TransferResult::Completed, now()};
        };
        return l;
    }
    // Stays in force: transfers that begin later run through without being held.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::size_t Started() const {
        std::lock_guard lock(mutex_);
        return started_.size();
    }
    std::vector<std::vector<std::uint8_t>> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::vector<std::string> started_;
    std::vector<std::vector<std::uint8_t>> received_;
};

// The service's loop on a thread of its own, the control between it and the
// test's threads, as `schedule run` has them.
class ServiceControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduleFile = dir.path() / "schedule.toml";
        writeFile(scheduleFile, "schedule");
        writeFile(dir.path() / "a.abc", TextDocument("Scheduled"));
        // Four signs, s0 to s3, all play the same document and so get the same program.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "s" + std::to_string(i);
            file.current.signs.push_back({name, "port-" + name});
            file.current.entries.push_back({name, dir.path() / "a.abc"});
        }
        state =
            std::make_unique<StateStore>(dir.path() / "state.sqlite", StateStore::Access::Writer);
        ServiceSetup setup;
        setup.scheduleFile = scheduleFile;
        setup.load = file.Loader();
        setup.state = state.get();
        setup.clock = &clock;
        setup.link = signs.Link();
        setup.log = &log;
        setup.wake = [this] { waiter.Wake(); };
        service = std::make_unique<SignService>(setup);
        ASSERT_TRUE(service->Start());
        // Published before the loop's thread exists, so Signs() has a state to give from the start
        // and no other thread is stepping the service yet.
        control.Publish(*service);
        loop = std::thread([this] { RunService(*service, waiter, clock, scheduleFile, &control); });
    }
    void TearDown() override {
        // A test may end with transfers still held; they are let go before the loop is asked to
        // stop.
        signs.Release();
        // A test that has joined the loop itself skips this part, since joining a thread twice
        // throws.
        if (loop.joinable()) {
            kill(getpid(), SIGTERM);
            loop.join();
        }
        // Read after the join, because the service writes to the log from the loop's thread.
        if (HasFailure())
            std::cerr << log.str();
    }
    static NoticeRequest Notice(const std::string& text) {
        NoticeRequest n;
        n.text = text;
        return n;
    }

    // Members are destroyed in reverse order, so the service goes before the state store, waiter,
    // log, link and clock it was given. The thread must be joined by then: destroying a joinable
    // one ends the process.
    TempDir dir;
    std::filesystem::path scheduleFile;
    test::ScheduleFile file;
    SimulatedClock clock{TimeOfLocal({2027, 1, 4, 8, 0, 0})};
    HeldLink signs;
    std::ostringstream log;
    ServiceWaiter waiter;
    ServiceControl control{[this] { waiter.Wake(); }};
    std::unique_ptr<StateStore> state;
    std::unique_ptr<SignService> service;
    std::thread loop;
};

TEST_F(ServiceControlTest, SignsShowARunningUploadsProgressAndSubscribersAreTold) {
    // Declared before the subscription, so the counter outlives it.
    std::atomic<int> told{0};
    const auto subscription = control.Subscribe([&] { ++told; });
    ASSERT_TRUE(test::WaitUntil([&] { return signs.Started() == 4; }, [] {}));
    // The link reports progress first and the control publishes it later, so four started
    // transfers do not yet mean that Signs() shows it.
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            const auto s = control.Signs();
            return s.size() == 4 && s[0].progress && s[0].progress->sent > 0;
        },
        [] {}));
    const std::vector<SignState> during = control.Signs();
    EXPECT_EQ(during[0].progress->sent, during[0].progress->total / 2);
    EXPECT_EQ(during[0].lastUpload, "");
    ASSERT_TRUE(test::WaitUntil([&] { return told > 0; }, [] {}));

    // Taken before the release, so that only calls made after this point satisfy the last wait.
    const int before = told;
    signs.Release();
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            const auto s = control.Signs();
            return std::all_of(s.begin(), s.end(), [](const SignState& one) {
                return one.lastUpload == "ok" && !one.progress;
            });
        },
        [] {}));
    EXPECT_TRUE(test::WaitUntil([&] { return told > before; }, [] {}));
    ASSERT_TRUE(control.Program("s0"));
    // It does not matter which port finished first, as all four programs are the same.
    EXPECT_EQ(*control.Program("s0"), signs.Received().front());
    EXPECT_EQ(control.Program("nobody"), nullptr);
}

TEST_F(ServiceControlTest, ANoticeStopsTheScheduledTransferRunningToItsSign) {
    ASSERT_TRUE(test::WaitUntil([&] { return signs.Started() == 4; }, [] {}));
    ASSERT_TRUE(control.PostNotice("s1", Notice("Now")));
    // The held transfer is stopped and the notice's starts.
    ASSERT_TRUE(test::WaitUntil([&] { return signs.Started() == 5; }, [] {}));
    signs.Release();
    const auto notice = CompileDocument(NoticeDocument(Notice("Now")), "n", {}, {}).program;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            // Searched through the whole list, because the order in which the ports finish is not
            // fixed.
            const auto r = signs.Received();
            return std::find(r.begin(), r.end(), notice) != r.end();
        },
        [] {}));
    EXPECT_TRUE(test::WaitUntil([&] { return control.Signs()[1].notice.has_value(); }, [] {}));
}

TEST_F(ServiceControlTest, NoticesFromManyThreadsAtOnceAreCountedPerSign) {
    // Nothing is held in this test; only the counting of requests matters.
    signs.Release();
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> fronts;
    for (int t = 0; t < 4; ++t)
        fronts.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                const ControlResult r =
                    control.PostNotice("s0", Notice("T" + std::to_string(t) + std::to_string(i)));
                (r ? accepted : refused)++;
                EXPECT_TRUE(r || r.error == ControlError::TooManyNotices) << r.message;
                EXPECT_EQ(control.Signs().size(), 4u);
            }
        });
    for (std::thread& f : fronts)
        f.join();
    // Four threads post six notices each to one sign, 24 in all. The simulated clock stands still,
    // so none drops out of the minute and the totals are exact in whatever order the threads run.
    EXPECT_EQ(accepted, kNoticesPerMinute);
    EXPECT_EQ(refused, 4 * 6 - kNoticesPerMinute);
}

TEST_F(ServiceControlTest, RequestsAfterTheStopAreRefused) {
    kill(getpid(), SIGTERM);
    // Joined before the requests are made, so the loop has surely ended when they arrive; TearDown
    // then finds nothing to join.
    loop.join();
    EXPECT_EQ(control.PostNotice("s0", Notice("late")).error, ControlError::Unavailable);
    EXPECT_EQ(control.SetValue("x", "1").error, ControlError::Unavailable);
    EXPECT_EQ(control.Signs().size(), 4u) << "the last state stays readable";
}

} // namespace
} // namespace lum::service
