/*
 * Runs one task on its own thread and keeps its exception for whoever joins.
 */
#include "common/worker/worker.h"

#include <utility>

namespace lum::worker {

Worker::Worker(Work work, Ended ended)
    : work_(std::move(work)), ended_(std::move(ended)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

Worker::~Worker() {
    requestStop();
    join();
}

std::exception_ptr Worker::join() {
    if (thread_.joinable())
        thread_.join();
    return error_;
}

void Worker::run(const std::stop_token& stop) noexcept {
    try {
        work_(stop);
    } catch (...) {
        error_ = std::current_exception();
    }
    // Set before ended_ runs, so an owner it wakes already sees finished() true.
    finished_.store(true, std::memory_order_release);
    if (!ended_)
        return;
    try {
        ended_();
    } catch (...) {
        // An error of the work itself is kept over one from ended_.
        if (!error_)
            error_ = std::current_exception();
    }
}

} // namespace lum::worker
