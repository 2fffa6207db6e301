#include "editor/serial/comm_connect.h"
#include "editor/serial/comm_device.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/comm_handle.h"
#include "tests/support/named_case.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace lum::serial;
using namespace std::chrono_literals;
using lum::test::Named;

namespace {

// Counts the calls the event thread has handed to the owner.
class HandOvers {
public:
    explicit HandOvers(TOwnerDispatcher& d) : dispatcher_(d) {
        d.SetWakeUp([this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        });
    }
    ~HandOvers() { dispatcher_.SetWakeUp(nullptr); }
    HandOvers(const HandOvers&) = delete;
    HandOvers& operator=(const HandOvers&) = delete;
    bool WaitFor(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s, [&] { return count_ >= n; });
    }

private:
    TOwnerDispatcher& dispatcher_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

class CommEventsTest : public testing::Test {
protected:
    void SetUp() override {
        comm.SetDeviceName(pty.DevicePath());
        comm.SetMonitorEvents({TCommEventType::evRxChar});
        comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
            counts.push_back(count);
            threads.push_back(std::this_thread::get_id());
            received += c.ReadString(static_cast<std::size_t>(count));
        };
    }

    bool Pump(const std::function<bool()>& done) {
        return comm.Dispatcher().ProcessUntil(done, std::chrono::steady_clock::now() + 30s);
    }

    lum::test::PtyPair pty;
    TComm comm;
    std::vector<int> counts;
    std::vector<std::thread::id> threads;
    std::string received;
};

TEST_F(CommEventsTest, ReceivedCharactersReachTheOwnerThread) {
    comm.Open();
    pty.SendFromFar("xyz");
    ASSERT_TRUE(Pump([&] { return received.size() >= 3; }));
    EXPECT_EQ(received, "xyz");
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(CommEventsTest, ReceivedCharacterEventWithEmptyQueueDoesNotFire) {
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("abc");
    ASSERT_TRUE(handOvers.WaitFor(1));
    // The owner takes the bytes before it runs the handed-over event.
    char buf[8];
    std::size_t got = 0;
    lum::test::WaitUntil([&] { return got >= 3; },
                         [&] { got += comm.Read(buf + got, sizeof buf - got); }, 30s);
    ASSERT_EQ(got, 3u);
    comm.Dispatcher().ProcessPending();
    EXPECT_TRUE(counts.empty());

    // New bytes give a new event, counted from the queue.
    pty.SendFromFar("d");
    ASSERT_TRUE(Pump([&] { return !counts.empty(); }));
    EXPECT_EQ(counts, std::vector<int>{1});
}

TEST_F(CommEventsTest, CloseRunsHandedOverCallsWithoutDeadlock) {
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("late");
    // The event thread now waits for the owner, who is busy until it closes.
    ASSERT_TRUE(handOvers.WaitFor(1));
    auto closing = std::async(std::launch::async, [&] { comm.Close(); });
    if (closing.wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << "closing waits for the event thread forever";
        std::abort();
    }
    closing.get();
    EXPECT_FALSE(comm.Active());
    // The handler ran during the close, with the port still open to read.
    EXPECT_EQ(received, "late");
}

TEST_F(CommEventsTest, HandlerMayCloseThePort) {
    comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
        received += c.ReadString(static_cast<std::size_t>(count));
        c.Close();
    };
    comm.Open();
    pty.SendFromFar("bye");
    auto pumping =
        std::async(std::launch::async, [&] { return Pump([&] { return !comm.Active(); }); });
    if (pumping.wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << "closing from a handler waits forever";
        std::abort();
    }
    EXPECT_TRUE(pumping.get());
    EXPECT_FALSE(comm.Active());
    EXPECT_FALSE(received.empty());
    comm.Open(); // everything was released
    EXPECT_TRUE(comm.Active());
}

// DontSynchronize set before the port opens, or changed while it is open:
// either way the next event's handler runs on the event thread.
enum class Unsynchronised { BeforeOpen, WhileOpen };

class UnsynchronisedHandlers : public CommEventsTest,
                               public testing::WithParamInterface<Named<Unsynchronised>> {};

TEST_P(UnsynchronisedHandlers, RunOnTheEventThread) {
    const Unsynchronised when = GetParam().value;
    std::mutex m;
    std::condition_variable cv;
    std::thread::id handlerThread;
    comm.OnRxChar = [&](TCommunicationConnection& c, int count) {
        std::lock_guard lock(m);
        handlerThread = std::this_thread::get_id();
        received += c.ReadString(static_cast<std::size_t>(count));
        cv.notify_all();
    };
    if (when == Unsynchronised::BeforeOpen)
        comm.SetDontSynchronize(true);
    comm.Open();
    if (when == Unsynchronised::WhileOpen)
        comm.SetDontSynchronize(true);
    pty.SendFromFar("q");
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 30s, [&] { return !received.empty(); }));
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    lock.unlock();
    comm.Close();
}

INSTANTIATE_TEST_SUITE_P(
    DontSynchronize, UnsynchronisedHandlers,
    testing::Values(Named<Unsynchronised>{"set before the port opens", Unsynchronised::BeforeOpen},
                    Named<Unsynchronised>{"set while the port is open", Unsynchronised::WhileOpen}),
    lum::test::caseName);

TEST_F(CommEventsTest, TransmitQueueEmptyFollowsAWrite) {
    comm.Close();
    comm.SetMonitorEvents({TCommEventType::evTxEmpty});
    int empties = 0;
    comm.OnTxEmpty = [&](TConnection&) { ++empties; };
    lum::test::FarEndReader far(pty.FarFd());
    comm.Open();
    ASSERT_EQ(comm.WriteString("z"), 1u);
    ASSERT_TRUE(Pump([&] { return empties > 0; }));
    EXPECT_EQ(empties, 1);
}

TEST_F(CommEventsTest, HandlerErrorReachesTheOwnerAndTheEventThreadGoesOn) {
    comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
        received += c.ReadString(static_cast<std::size_t>(count));
        throw std::runtime_error("handler failed");
    };
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("1");
    ASSERT_TRUE(handOvers.WaitFor(1));
    EXPECT_THROW(comm.Dispatcher().ProcessPending(), std::runtime_error);
    // A call handed over during the close raises its error once the port is
    // closed.
    pty.SendFromFar("2");
    ASSERT_TRUE(handOvers.WaitFor(2));
    EXPECT_THROW(comm.Close(), std::runtime_error);
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(received, "12");
}

TEST_F(CommEventsTest, HandlerThatClosesWhileTheOwnerClosesClosesOnce) {
    int beforeClose = 0;
    int afterClose = 0;
    comm.BeforeClose = [&](TConnection&) { ++beforeClose; };
    comm.AfterClose = [&](TConnection&) { ++afterClose; };
    comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
        received += c.ReadString(static_cast<std::size_t>(count));
        c.Close();
    };
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("x");
    // The handler runs inside the owner's own close.
    ASSERT_TRUE(handOvers.WaitFor(1));
    comm.Close();
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(received, "x");
    EXPECT_EQ(beforeClose, 1);
    EXPECT_EQ(afterClose, 1);
    comm.Open(); // everything was released
    EXPECT_TRUE(comm.Active());
}

// A port whose wait for events fails at once, as a poll of a device that has
// gone would.
class PortWhoseEventWaitFails final : public TCommHandle {
public:
    ~PortWhoseEventWaitFails() override { CloseForDestruction(); }

    std::atomic<bool> waitFailed{false};

protected:
    void OpenConnection() override {
        device_ = std::make_unique<Device>(waitFailed);
        TCommHandle::OpenConnection();
    }

private:
    struct Device final : CommDevice {
        explicit Device(std::atomic<bool>& failed) : failed_(failed) {}
        void CheckCharacterDevice() override {}
        void SetTimeouts() override {}
        void ApplySettings(const LineSettings&) override {}
        void SetupQueues(int, int) override {}
        std::size_t Write(const void*, std::size_t count, std::chrono::milliseconds) override {
            return count;
        }
        std::size_t Read(void*, std::size_t) override { return 0; }
        int InQueue() override { return 0; }
        void Purge(bool, bool) override {}
        void Escape(TCommSignal, bool) override {}
        std::uint32_t ClearErrors() override { return 0; }
        std::uint32_t WaitEvents(std::uint32_t) override {
            failed_ = true;
            throw EComError(EIO, "WaitCommEvent");
        }
        void Wake() override {}

        std::atomic<bool>& failed_;
    };
};

TEST(CommEventThread, AFailedWaitForEventsIsRaisedByTheClose) {
    PortWhoseEventWaitFails port;
    port.Open();
    ASSERT_TRUE(lum::test::WaitUntil([&] { return port.waitFailed.load(); }, [] {}));
    try {
        port.Close();
        FAIL() << "closed without the error";
    } catch (const EComError& e) {
        EXPECT_EQ(e.Function(), "WaitCommEvent");
    }
    EXPECT_FALSE(port.Active());
}

} // namespace

namespace {

// A device that only notes which events its event thread waits for.
class MaskRecordingDevice : public CommDevice {
public:
    void CheckCharacterDevice() override {}
    void SetTimeouts() override {}
    void ApplySettings(const LineSettings&) override {}
    void SetupQueues(int, int) override {}
    std::size_t Write(const void*, std::size_t count, std::chrono::milliseconds) override {
        return count;
    }
    std::size_t Read(void*, std::size_t) override { return 0; }
    int InQueue() override { return 0; }
    void Purge(bool, bool) override {}
    void Escape(TCommSignal, bool) override {}
    std::uint32_t ClearErrors() override { return 0; }
    std::uint32_t WaitEvents(std::uint32_t mask) override {
        std::unique_lock lock(mutex_);
        waitedFor_ = mask;
        changed_.notify_all();
        changed_.wait(lock, [&] { return woken_; });
        woken_ = false;
        return 0;
    }
    void Wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        changed_.notify_all();
    }
    std::optional<std::uint32_t> WaitedFor() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 30s, [&] { return waitedFor_.has_value(); });
        return waitedFor_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::uint32_t> waitedFor_;
    bool woken_ = false;
};

class RecordingPort : public TCommHandle {
public:
    ~RecordingPort() override { CloseForDestruction(); }
    MaskRecordingDevice* device = nullptr;

protected:
    void OpenConnection() override {
        auto d = std::make_unique<MaskRecordingDevice>();
        device = d.get();
        device_ = std::move(d);
        TCommHandle::OpenConnection();
    }
};

struct TxEmptyCase {
    bool handler;
    bool waited;
};

class TransmitQueueEmptyWait : public testing::TestWithParam<Named<TxEmptyCase>> {};

} // namespace

// Waiting for the line to go empty costs a network port a timed wake-up
// each time it sends, so it is waited for only when a handler takes it.
TEST_P(TransmitQueueEmptyWait, OnlyForAHandler) {
    const TxEmptyCase& c = GetParam().value;
    RecordingPort port;
    port.SetMonitorEvents({TCommEventType::evRxChar, TCommEventType::evTxEmpty});
    port.OnRxChar = [](TCommunicationConnection&, int) {};
    if (c.handler)
        port.OnTxEmpty = [](TConnection&) {};
    port.Open();
    const std::optional<std::uint32_t> mask = port.device->WaitedFor();
    ASSERT_TRUE(mask.has_value());
    EXPECT_NE(*mask & EV_RXCHAR, 0u);
    EXPECT_EQ((*mask & EV_TXEMPTY) != 0, c.waited);
    port.Close();
}

INSTANTIATE_TEST_SUITE_P(Events, TransmitQueueEmptyWait,
                         testing::Values(Named<TxEmptyCase>{"with a handler", {true, true}},
                                         Named<TxEmptyCase>{"without a handler", {false, false}}),
                         lum::test::caseName);
