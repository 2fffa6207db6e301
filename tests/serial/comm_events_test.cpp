/*
 * These tests follow a port's events from the event thread to their handlers. A pseudo-terminal
 * plays the line: its far end sends bytes, the event thread hands a call to the port's dispatcher,
 * and the owner runs that call by pumping the dispatcher or by closing the port. The cases vary
 * who closes, when a handler throws, and whether handlers stay on the event thread. The later
 * tests put a fake device under the port, to make a wait fail or to see which events are waited
 * for. Waits between threads have a limit, so a lost event shows as a failure instead of a hang.
 */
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
#include <memory>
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
    // Install this before the port opens, so that the first call is counted as well. The wake-up
    // runs on the thread that hands the call over, so the count is kept under a lock.
    explicit HandOvers(TOwnerDispatcher& d) : dispatcher_(d) {
        d.SetWakeUp([this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        });
    }
    // The wake-up holds this object's address, so it is taken out before the mutex and the
    // condition go. The dispatcher must outlive this object.
    ~HandOvers() { dispatcher_.SetWakeUp(nullptr); }
    HandOvers(const HandOvers&) = delete;
    HandOvers& operator=(const HandOvers&) = delete;
    // Waits until n calls in total have been handed over since construction, not n more: the
    // second event is WaitFor(2). It runs none of the calls, and gives false after 30 s.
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

// Opens nothing by itself: a test can still change the handler and the settings that are fixed
// once the port is open.
class CommEventsTest : public testing::Test {
protected:
    void SetUp() override {
        comm.SetDeviceName(pty.DevicePath());
        comm.SetMonitorEvents({TCommEventType::evRxChar});
        // Reads just the bytes the event announces, and notes the count and the thread, so that a
        // test can tell how and where the handler ran.
        comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
            counts.push_back(count);
            threads.push_back(std::this_thread::get_id());
            received += c.ReadString(static_cast<std::size_t>(count));
        };
    }

    // The handed-over calls run on the thread that calls this, so the caller decides where the
    // handlers run. The deadline is 30 s from the call.
    bool Pump(const std::function<bool()>& done) {
        return comm.Dispatcher().ProcessUntil(done, std::chrono::steady_clock::now() + 30s);
    }

    // Declared before the port, so it is destroyed after it and the far end stays there until the
    // port has gone.
    lum::test::PtyPair pty;
    TComm comm;
    std::vector<int> counts;
    std::vector<std::thread::id> threads;
    std::string received;
};

TEST_F(CommEventsTest, ReceivedCharactersReachTheOwnerThread) {
    comm.Open();
    pty.SendFromFar("xyz");
    // The three bytes may come in one event or in several, so the condition looks at the total
    // length and not at the number of calls.
    ASSERT_TRUE(Pump([&] { return received.size() >= 3; }));
    EXPECT_EQ(received, "xyz");
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// The number of characters is taken from the queue when the owner runs the call, not when the
// event thread hands it over. If the queue is empty by then, the handler is left out.
TEST_F(CommEventsTest, ReceivedCharacterEventWithEmptyQueueDoesNotFire) {
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("abc");
    // Makes sure the call is already waiting with the dispatcher before the bytes are taken from
    // under it.
    ASSERT_TRUE(handOvers.WaitFor(1));
    // The owner takes the bytes before it runs the handed-over event.
    char buf[8];
    std::size_t got = 0;
    // The bytes may arrive in parts, so each read goes on where the last one ended: after two
    // bytes, the next read starts at buf + 2 with six places left.
    lum::test::WaitUntil([&] { return got >= 3; },
                         [&] { got += comm.Read(buf + got, sizeof buf - got); }, 30s);
    ASSERT_EQ(got, 3u);
    // Runs the waiting call on this thread. The queue is empty, so no count may be noted.
    comm.Dispatcher().ProcessPending();
    EXPECT_TRUE(counts.empty());

    // New bytes give a new event, counted from the queue.
    pty.SendFromFar("d");
    ASSERT_TRUE(Pump([&] { return !counts.empty(); }));
    // One call with a count of 1: the three bytes read directly are not counted again.
    EXPECT_EQ(counts, std::vector<int>{1});
}

TEST_F(CommEventsTest, CloseRunsHandedOverCallsWithoutDeadlock) {
    HandOvers handOvers(comm.Dispatcher());
    comm.Open();
    pty.SendFromFar("late");
    // The event thread now waits for the owner, who is busy until it closes.
    ASSERT_TRUE(handOvers.WaitFor(1));
    // The close runs on a thread of its own, so that this one can notice when it does not end.
    auto closing = std::async(std::launch::async, [&] { comm.Close(); });
    if (closing.wait_for(30s) != std::future_status::ready) {
        // The future of std::async waits for its task when it is destroyed, so leaving the test
        // here would hang as well. Aborting ends the run with the message.
        ADD_FAILURE() << "closing waits for the event thread forever";
        std::abort();
    }
    // Passes on an exception from the close, and makes sure that thread is done before its results
    // are read.
    closing.get();
    EXPECT_FALSE(comm.Active());
    // The handler ran during the close, with the port still open to read.
    EXPECT_EQ(received, "late");
}

// The handler closes the port from inside a call the dispatcher is running, so the close must not
// wait for that same call to end.
TEST_F(CommEventsTest, HandlerMayCloseThePort) {
    comm.OnRxChar = [this](TCommunicationConnection& c, int count) {
        received += c.ReadString(static_cast<std::size_t>(count));
        c.Close();
    };
    comm.Open();
    pty.SendFromFar("bye");
    // Here the pumping thread acts as the owner, and the handler and its close run on it. The test
    // thread is free to watch the time.
    auto pumping =
        std::async(std::launch::async, [&] { return Pump([&] { return !comm.Active(); }); });
    if (pumping.wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << "closing from a handler waits forever";
        std::abort();
    }
    EXPECT_TRUE(pumping.get());
    EXPECT_FALSE(comm.Active());
    // The handler closes at its first call, which may come when just part of "bye" has arrived, so
    // the exact text is not checked.
    EXPECT_FALSE(received.empty());
    comm.Open(); // everything was released
    EXPECT_TRUE(comm.Active());
}

// DontSynchronize set before the port opens, or changed while it is open:
// either way the next event's handler runs on the event thread.
enum class Unsynchronised { BeforeOpen, WhileOpen };

// Keeps the fixture's port and settings; the parameter says when synchronising is switched off.
class UnsynchronisedHandlers : public CommEventsTest,
                               public testing::WithParamInterface<Named<Unsynchronised>> {};

TEST_P(UnsynchronisedHandlers, RunOnTheEventThread) {
    const Unsynchronised when = GetParam().value;
    std::mutex m;
    std::condition_variable cv;
    std::thread::id handlerThread;
    comm.OnRxChar = [&](TCommunicationConnection& c, int count) {
        // This handler runs beside the test thread, so the text and the thread id are written
        // under the lock that the test reads them with.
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
    // Nobody pumps the dispatcher here, so the handler can run just if the event thread calls it
    // itself. The condition looks at the text, so a handler that ran before this wait is not
    // missed.
    ASSERT_TRUE(cv.wait_for(lock, 30s, [&] { return !received.empty(); }));
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    // The close must not begin with the lock held: a handler waiting for the lock would keep the
    // event thread from ending, and the close waits for that thread.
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
    // The monitored events are fixed while the port is open, so they are replaced before the open.
    comm.SetMonitorEvents({TCommEventType::evTxEmpty});
    int empties = 0;
    comm.OnTxEmpty = [&](TConnection&) { ++empties; };
    // Takes the byte from the far end, so that the written data does not stay in the
    // pseudo-terminal.
    lum::test::FarEndReader far(pty.FarFd());
    comm.Open();
    ASSERT_EQ(comm.WriteString("z"), 1u);
    ASSERT_TRUE(Pump([&] { return empties > 0; }));
    EXPECT_EQ(empties, 1);
}

// An error in a handler leaves through whatever the owner called to run it, ProcessPending the
// first time and Close the second. The event thread is not ended by it, as the second hand-over
// shows.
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
    // The second call is still waiting, so the close runs it. Its error comes out of Close, but
    // the port must be closed all the same.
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
    // The close runs the waiting call, whose handler calls Close again. That inner call must
    // neither start a second close nor wait for the outer one, so both notifications count 1.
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
    // Closes here, while waitFailed still exists: the device writes to it through a reference from
    // the event thread.
    ~PortWhoseEventWaitFails() override { CloseForDestruction(); }

    std::atomic<bool> waitFailed{false};

protected:
    void OpenConnection() override {
        // The device is put in place before the base class goes on with the open, which then works
        // on the fake.
        device_ = std::make_unique<Device>(waitFailed);
        TCommHandle::OpenConnection();
    }

private:
    // Answers every call as a working, idle device would, except the wait for events.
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
            // Set before the throw, so the test can see that the event thread has reached the
            // failing wait.
            failed_ = true;
            throw EComError(EIO, "WaitCommEvent");
        }
        void Wake() override {}

        std::atomic<bool>& failed_;
    };
};

TEST(CommEventThread, AFailedWaitForEventsIsRaisedByTheClose) {
    PortWhoseEventWaitFails port;
    // A handler, for the port to wait for events at all.
    port.OnRxChar = [](TCommunicationConnection&, int) {};
    port.Open();
    // Without this the close could come before the first wait, and there would be no error to
    // raise.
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

// What a port's device saw of its event thread.
struct EventThreadTrace {
    // Guards the fields below and also the device's own woken_.
    std::mutex mutex;
    // Used in both directions: the device tells the test of its first wait, and Wake ends the
    // device's wait.
    std::condition_variable changed;
    std::optional<std::uint32_t> waitedFor; // the mask of the first wait
    int purges = 0;                         // the event thread purges as it ends
};

// A device that only notes what its event thread does.
class TracingDevice : public CommDevice {
public:
    explicit TracingDevice(std::shared_ptr<EventThreadTrace> trace) : trace_(std::move(trace)) {}
    void CheckCharacterDevice() override {}
    void SetTimeouts() override {}
    void ApplySettings(const LineSettings&) override {}
    void SetupQueues(int, int) override {}
    std::size_t Write(const void*, std::size_t count, std::chrono::milliseconds) override {
        return count;
    }
    std::size_t Read(void*, std::size_t) override { return 0; }
    int InQueue() override { return 0; }
    void Purge(bool, bool) override {
        std::lock_guard lock(trace_->mutex);
        ++trace_->purges;
    }
    void Escape(TCommSignal, bool) override {}
    std::uint32_t ClearErrors() override { return 0; }
    // Notes the mask of the first wait, then blocks until Wake, as an idle line would. Returning 0
    // reports no event, so no handler is called.
    std::uint32_t WaitEvents(std::uint32_t mask) override {
        std::unique_lock lock(trace_->mutex);
        if (!trace_->waitedFor)
            trace_->waitedFor = mask;
        trace_->changed.notify_all();
        // Waiting for the flag and not for the bare notification keeps a Wake that came before
        // this wait began.
        trace_->changed.wait(lock, [&] { return woken_; });
        woken_ = false;
        return 0;
    }
    void Wake() override {
        std::lock_guard lock(trace_->mutex);
        woken_ = true;
        trace_->changed.notify_all();
    }

private:
    std::shared_ptr<EventThreadTrace> trace_;
    bool woken_ = false; // under trace_->mutex
};

class TracedPort : public TCommHandle {
public:
    ~TracedPort() override { CloseForDestruction(); }
    // Made with the port and shared with each device it opens, so the test can still read it after
    // the close.
    const std::shared_ptr<EventThreadTrace> trace = std::make_shared<EventThreadTrace>();

protected:
    void OpenConnection() override {
        device_ = std::make_unique<TracingDevice>(trace);
        TCommHandle::OpenConnection();
    }
};

struct HandledCase {
    bool rxHandler;
    bool txHandler;
    std::uint32_t waited; // 0: no event thread
};

class EventsWaitedFor : public testing::TestWithParam<Named<HandledCase>> {};

} // namespace

// Waiting for the line to go empty costs a network port a timed wake-up
// each time it sends, and the event thread itself a thread per port, so
// only the events a handler takes are waited for.
TEST_P(EventsWaitedFor, OnlyThoseAHandlerTakes) {
    const HandledCase& c = GetParam().value;
    TracedPort port;
    port.SetMonitorEvents({TCommEventType::evRxChar, TCommEventType::evTxEmpty});
    // The handlers are set before the open, so the first wait already shows the choice made from
    // them.
    if (c.rxHandler)
        port.OnRxChar = [](TCommunicationConnection&, int) {};
    if (c.txHandler)
        port.OnTxEmpty = [](TConnection&) {};
    port.Open();
    EventThreadTrace& trace = *port.trace;
    if (c.waited != 0) {
        // The lock ends with this block. Wake and Purge take the same mutex, so a close with it
        // held would not end.
        std::unique_lock lock(trace.mutex);
        ASSERT_TRUE(trace.changed.wait_for(lock, 30s, [&] { return trace.waitedFor.has_value(); }));
        EXPECT_EQ(*trace.waitedFor, c.waited);
    }
    port.Close();
    std::lock_guard lock(trace.mutex);
    // With both handlers set, one event thread ran and purged once as it ended, so the count is 1.
    // With none set, no thread ran and it stays 0.
    EXPECT_EQ(trace.purges, c.waited != 0 ? 1 : 0) << "whether an event thread ran";
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventsWaitedFor,
    testing::Values(Named<HandledCase>{"both handled", {true, true, EV_RXCHAR | EV_TXEMPTY}},
                    Named<HandledCase>{"the line going empty unhandled", {true, false, EV_RXCHAR}},
                    Named<HandledCase>{"received characters unhandled", {false, true, EV_TXEMPTY}},
                    Named<HandledCase>{"nothing handled", {false, false, 0}}),
    lum::test::caseName);
