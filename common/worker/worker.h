#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <stop_token>
#include <thread>

// The one shape of a thread that a component owns for a task of its own (a
// transfer, the recovery copy, the live preview, a port's events, a progress
// line): started with its work, stopped by a request, joined by its owner,
// and ending with whatever its work threw handed back, never the end of the
// program.
//
// The work receives a stop token and must return soon after a stop is
// requested: every wait inside it honours the token. A condition wait does
// so by itself as std::condition_variable_any::wait(lock, token, predicate);
// a call that blocks elsewhere (poll on a port) is woken by a
// std::stop_callback registered on the token for as long as the call may
// block.
namespace lum::worker {

class Worker {
public:
    using Work = std::function<void(std::stop_token stop)>;
    // Runs on the thread as its last act, once the work has ended however it
    // did: an owner uses it to wake its own thread.
    using Ended = std::function<void()>;

    // Starts the thread at once.
    explicit Worker(Work work, Ended ended = {});
    // Requests a stop and waits for the thread. An error nobody fetched with
    // join() is dropped: a destructor cannot raise it, so an owner whose
    // worker may fail joins before it is destroyed.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Asks the work to return; does not wait. Any thread may ask.
    void requestStop() noexcept { thread_.request_stop(); }
    bool stopRequested() const noexcept { return thread_.get_stop_token().stop_requested(); }
    // The work has ended (returned or thrown); `ended` may still run.
    bool finished() const noexcept { return finished_.load(std::memory_order_acquire); }
    // Waits for the thread to end, then hands back what the work threw (or
    // `ended`, when the work itself returned); null when nothing was thrown.
    // Every call hands back the same. Never from the worker's own thread.
    std::exception_ptr join();

private:
    void run(const std::stop_token& stop) noexcept;

    Work work_;
    Ended ended_;
    // Written by the thread only, read after it is joined.
    std::exception_ptr error_;
    std::atomic<bool> finished_{false};
    // Last: the thread starts once everything above exists.
    std::jthread thread_;
};

} // namespace lum::worker
