/*
 * Runs Worker on real threads and checks how a work can end: by a stop, by returning or by
 * throwing. Tests with a blocked work first wait on an atomic flag that the work sets, so the stop
 * meets a running thread, and then read the outcome through join(). A null pointer from join()
 * means nothing was thrown; otherwise it carries the exception of the work or of the "ended"
 * callback given as the second argument.
 */
#include "common/worker/worker.h"
#include "tests/support/named_case.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace {

using lum::worker::Worker;

// The work moves on in its own thread, so the waiting test has nothing to do between two looks at
// the condition.
auto noStep = [] {};

// Waits on a condition that never holds but for a stop: only the token
// can end the wait.
struct Sleeper {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::atomic<bool> waiting{false};
    std::atomic<bool> returned{false};

    // The returned work keeps a pointer to this Sleeper, so the Sleeper must outlive the thread.
    // The tests declare it before the Worker, which is therefore destroyed first.
    Worker::Work work() {
        return [this](std::stop_token stop) {
            std::unique_lock lock(mutex);
            // Set before the wait begins, so a stop may come between the two. It isn't lost: the
            // wait below looks at the token too and returns at once if a stop was already
            // requested.
            waiting = true;
            wake.wait(lock, stop, [] { return false; });
            returned = true;
        };
    }
};

TEST(Worker, AStopEndsAWaitingWork) {
    Sleeper sleeper;
    Worker worker(sleeper.work());
    ASSERT_TRUE(lum::test::WaitUntil([&] { return sleeper.waiting.load(); }, noStep));
    EXPECT_FALSE(worker.finished());
    worker.requestStop();
    EXPECT_TRUE(worker.stopRequested());
    EXPECT_EQ(worker.join(), nullptr);
    EXPECT_TRUE(sleeper.returned);
    EXPECT_TRUE(worker.finished());
}

TEST(Worker, TheDestructorStopsTheWorkAndWaitsForIt) {
    Sleeper sleeper;
    {
        // The inner scope destroys the worker while the sleeper still lives. No join comes before
        // the check of returned, so the check holds only if the destructor itself waited for the
        // thread.
        Worker worker(sleeper.work());
        ASSERT_TRUE(lum::test::WaitUntil([&] { return sleeper.waiting.load(); }, noStep));
    }
    EXPECT_TRUE(sleeper.returned);
}

TEST(Worker, AWorkThatReturnsByItselfIsFinishedWithoutAStop) {
    std::atomic<bool> ran{false};
    Worker worker([&](std::stop_token) { ran = true; });
    // Polls finished() instead of joining, to show that it turns true with no call from the owner.
    ASSERT_TRUE(lum::test::WaitUntil([&] { return worker.finished(); }, noStep));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(worker.stopRequested());
    EXPECT_EQ(worker.join(), nullptr);
}

TEST(Worker, AStopCallbackWakesACallThatBlocksElsewhere) {
    // As a port's poll is woken through its wake-up pipe: the callback is
    // the only way out of the wait.
    std::mutex mutex;
    // A plain condition_variable has no wait that takes a stop token, so a stop reaches this wait
    // only through the callback.
    std::condition_variable plainWake;
    bool woken = false;
    std::atomic<bool> blocking{false};
    Worker worker([&](std::stop_token stop) {
        // Must be built before the lock is taken: if the stop was already requested, the
        // constructor runs the callback on this thread, and it locks the same mutex. On the way
        // out the lock is released first, so a callback still running elsewhere can finish while
        // this destructor waits for it.
        const std::stop_callback wake(stop, [&] {
            const std::lock_guard lock(mutex);
            woken = true;
            plainWake.notify_all();
        });
        std::unique_lock lock(mutex);
        blocking = true;
        // woken is written under the mutex, so a stop that came before this wait is seen in the
        // predicate and the wait doesn't block.
        plainWake.wait(lock, [&] { return woken; });
    });
    ASSERT_TRUE(lum::test::WaitUntil([&] { return blocking.load(); }, noStep));
    worker.requestStop();
    EXPECT_EQ(worker.join(), nullptr);
}

// Something that is no std::exception, as a library may throw.
struct ForeignFault {
    int code;
};

struct Thrown {
    std::string name;
    std::function<void()> raise;
    // True when the exception handed back is the one raised.
    std::function<bool(const std::exception_ptr&)> isIt;
};
LUM_TEST_NAMED_ROWS(Thrown)

template <class E> std::function<bool(const std::exception_ptr&)> caught() {
    // An exception_ptr shows its type only when rethrown. The pointer must not be null, and a type
    // derived from E counts as a match too.
    return [](const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    };
}

class WorkThatThrows : public testing::TestWithParam<Thrown> {};

TEST_P(WorkThatThrows, HandsItsExceptionBackAtTheJoin) {
    std::atomic<bool> endedRan{false};
    Worker worker([raise = GetParam().raise](std::stop_token) { raise(); },
                  [&] { endedRan = true; });
    const std::exception_ptr error = worker.join();
    // Ends the test on null, since isIt rethrows the pointer.
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(GetParam().isIt(error));
    EXPECT_TRUE(endedRan);
    EXPECT_TRUE(worker.finished());
    EXPECT_EQ(worker.join(), error) << "a second join hands back the same";
}

// The rows cover standard exceptions, a class outside std::exception and a bare int. Only the type
// is compared, so the values 7 and 42 are not checked.
INSTANTIATE_TEST_SUITE_P(
    Worker, WorkThatThrows,
    testing::Values(Thrown{"runtime_error", [] { throw std::runtime_error("port gone"); },
                           caught<std::runtime_error>()},
                    Thrown{"bad_alloc", [] { throw std::bad_alloc(); }, caught<std::bad_alloc>()},
                    Thrown{"not_a_std_exception", [] { throw ForeignFault{7}; },
                           caught<ForeignFault>()},
                    Thrown{"an_int", [] { throw 42; }, caught<int>()}),
    lum::test::caseName);

TEST(Worker, EndedRunsAfterTheWorkHasFinished) {
    Sleeper sleeper;
    std::atomic<Worker*> self{nullptr};
    std::atomic<bool> finishedWhenEnded{false};
    Worker worker(sleeper.work(), [&] { finishedWhenEnded = self.load()->finished(); });
    // The work can't end before the stop requested below, so self is set by the time the callback
    // reads it.
    self = &worker;
    worker.requestStop();
    EXPECT_EQ(worker.join(), nullptr);
    EXPECT_TRUE(finishedWhenEnded);
}

TEST(Worker, AnExceptionFromEndedIsHandedBack) {
    Worker worker([](std::stop_token) {}, [] { throw ForeignFault{1}; });
    EXPECT_TRUE(caught<ForeignFault>()(worker.join()));
}

// Both the work and the callback throw here; the join must give the runtime_error, not the
// ForeignFault.
TEST(Worker, TheWorksOwnExceptionComesBeforeOneFromEnded) {
    Worker worker([](std::stop_token) { throw std::runtime_error("first"); },
                  [] { throw ForeignFault{2}; });
    EXPECT_TRUE(caught<std::runtime_error>()(worker.join()));
}

} // namespace
