#pragma once

#include "common/worker/worker.h"
#include "editor/link/clock_record.h"
#include "editor/link/transfer_monitor.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>

// One transfer on a thread of its own, so that the window that started it
// stays usable, shows how far it has come and can stop it.
namespace lum::link {

struct TransferOutcome {
    enum class End { Completed, Cancelled, Failed };
    End end = End::Completed;
    std::exception_ptr error; // Failed: what the transfer raised
    std::size_t sent = 0;
    std::size_t total = 0;
    std::size_t timedOutWrites = 0;
    std::size_t unexpectedInput = 0;    // bytes a network port's server sent back
    std::optional<ClockTime> clockSent; // a clock transfer's date and time
};

class TransferJob {
public:
    // What the thread runs: the transfer, reporting to the monitor; returns
    // how it ended, and the clock sent when it set one. Exceptions make the
    // outcome Failed.
    struct Result {
        TransferResult result = TransferResult::Completed;
        std::optional<ClockTime> clockSent;
    };
    using Work = std::function<Result(TransferMonitor&)>;

    // Starts at once. `finished` runs on the transfer's thread as its last
    // act: a window uses it to wake its own thread.
    TransferJob(Work work, std::function<void()> finished = {});
    // Stops the transfer (between two bytes) and waits for its thread.
    ~TransferJob();
    TransferJob(const TransferJob&) = delete;
    TransferJob& operator=(const TransferJob&) = delete;

    TransferMonitor& Monitor() { return monitor_; }
    const TransferMonitor& Monitor() const { return monitor_; }
    // The monitor says so at once, also to a window polling it.
    void Cancel() {
        monitor_.RequestCancel();
        worker_.requestStop();
    }
    bool Finished() const { return worker_.finished(); }
    // Waits for the thread to end; then the outcome.
    TransferOutcome Wait();

private:
    void Run(const std::stop_token& stop, const Work& work);

    TransferMonitor monitor_;
    // Written by the transfer's thread, read once it has finished.
    TransferOutcome outcome_;
    // Last: the thread starts once everything above exists.
    worker::Worker worker_;
};

} // namespace lum::link
