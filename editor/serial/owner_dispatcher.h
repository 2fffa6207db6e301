#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Hands calls from the port's event thread to the thread that owns the port
// and lets the event thread wait until they have run. The owner runs them in
// ProcessPending() (from its own loop: a window sets a wake-up that schedules
// that call) or in ProcessUntil() while it waits for something, as closing
// waits for the event thread to end.
namespace lum::serial {

class TOwnerDispatcher {
public:
    // Event thread: returns after the owner has run `call`, or once the
    // owner has released it (ReleaseRunning) while the call runs.
    void Synchronize(std::function<void()> call);

    // Owner thread: runs every call handed over so far. An exception from a
    // call propagates after the waiting thread has been released.
    void ProcessPending();

    // Owner thread: runs the calls handed over until `done` holds; `done` is
    // tested again at every Notify(). The first exception of a call is raised
    // once `done` holds.
    void ProcessUntil(const std::function<bool()>& done);
    // The same with a deadline; returns whether `done` held.
    bool ProcessUntil(const std::function<bool()>& done,
                      std::chrono::steady_clock::time_point deadline);

    // Any thread: something a ProcessUntil waits for may have changed.
    void Notify();

    // Owner thread: lets the event threads whose calls are running right now
    // go on without waiting for them to return. Closing the port from inside
    // a handler needs this: the event thread must end while its own call is
    // still on the owner's stack.
    void ReleaseRunning();

    // Called on the event thread whenever a call is handed over, so that an
    // owner with an event loop can schedule ProcessPending() on it. The hook
    // runs with the dispatcher locked: it may only schedule (post an event),
    // never call the dispatcher. After SetWakeUp returns, the previous hook
    // is not called again.
    void SetWakeUp(std::function<void()> wakeUp);

private:
    struct Pending {
        std::function<void()> call;
        bool done = false;
        bool released = false;
    };

    // Runs the first queued call with the lock released; returns its exception.
    std::exception_ptr RunFirst(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Pending>> queue_;
    std::vector<std::shared_ptr<Pending>> running_;
    std::function<void()> wakeUp_;
};

} // namespace lum::serial
