/*
 * Passes calls from one thread to another through a queue guarded by one mutex and one condition
 * variable. Synchronize() queues a call and sleeps; the owner takes it out with RunFirst(), runs
 * it unlocked and wakes the sleeper. Waiting callers and a waiting owner share the condition
 * variable, so every change is announced with notify_all().
 */
#include "editor/serial/owner_dispatcher.h"

namespace lum::serial {

void TOwnerDispatcher::Synchronize(std::function<void()> call) {
    auto pending = std::make_shared<Pending>();
    pending->call = std::move(call);
    std::unique_lock lock(mutex_);
    queue_.push_back(pending);
    // Under the lock, so that once SetWakeUp has replaced the hook the old
    // one is never called again.
    if (wakeUp_)
        wakeUp_();
    changed_.notify_all();
    changed_.wait(lock, [&] { return pending->done || pending->released; });
}

// Needs the lock held and a queue that is not empty, and returns with the lock held again. The
// call runs unlocked, so it may use the dispatcher itself.
std::exception_ptr TOwnerDispatcher::RunFirst(std::unique_lock<std::mutex>& lock) {
    std::shared_ptr<Pending> pending = queue_.front();
    queue_.pop_front();
    running_.push_back(pending);
    lock.unlock();
    std::exception_ptr error;
    try {
        pending->call();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    std::erase(running_, pending);
    pending->done = true;
    changed_.notify_all();
    return error;
}

void TOwnerDispatcher::ProcessPending() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        // An exception ends the loop; calls still queued stay there for the next run.
        if (auto error = RunFirst(lock)) {
            lock.unlock();
            std::rethrow_exception(error);
        }
    }
}

void TOwnerDispatcher::ProcessUntil(const std::function<bool()>& done) {
    ProcessUntil(done, std::chrono::steady_clock::time_point::max());
}

bool TOwnerDispatcher::ProcessUntil(const std::function<bool()>& done,
                                    std::chrono::steady_clock::time_point deadline) {
    std::exception_ptr first;
    bool held = false;
    bool late = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            auto error = RunFirst(lock);
            if (!first)
                first = error;
            continue;
        }
        // Tested with the mutex held, so `done` must not call the dispatcher. After a timeout the
        // loop comes here once more, so a condition met at the last moment still counts.
        held = done();
        if (held || late)
            break;
        if (deadline == std::chrono::steady_clock::time_point::max())
            changed_.wait(lock);
        else
            late = changed_.wait_until(lock, deadline) == std::cv_status::timeout;
    }
    lock.unlock();
    if (first)
        std::rethrow_exception(first);
    return held;
}

// Taking the mutex for a moment keeps the wake-up from falling between a waiter's test of `done`
// and its sleep.
void TOwnerDispatcher::Notify() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

void TOwnerDispatcher::ReleaseRunning() {
    {
        std::lock_guard lock(mutex_);
        for (const auto& pending : running_)
            pending->released = true;
    }
    changed_.notify_all();
}

void TOwnerDispatcher::SetWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

} // namespace lum::serial
