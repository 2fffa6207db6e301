#include "editor/link/transfer_job.h"

namespace lum::link {

TransferJob::TransferJob(Work work, std::function<void()> finished)
    : worker_([this, work = std::move(work)](std::stop_token stop) { Run(stop, work); },
              std::move(finished)) {}

TransferJob::~TransferJob() = default;

void TransferJob::Run(const std::stop_token& stop, const Work& work) {
    // A stop is the transfer's own cancel, which it looks at between bytes.
    const std::stop_callback cancel(stop, [this] { monitor_.RequestCancel(); });
    try {
        const Result r = work(monitor_);
        outcome_.end = r.result == TransferResult::Completed ? TransferOutcome::End::Completed
                                                             : TransferOutcome::End::Cancelled;
        outcome_.clockSent = r.clockSent;
        monitor_.LinkClosed();
    } catch (...) {
        outcome_.end = TransferOutcome::End::Failed;
        outcome_.error = std::current_exception();
    }
    const TransferSnapshot s = monitor_.Look();
    outcome_.sent = s.sent;
    outcome_.total = s.total;
    outcome_.timedOutWrites = s.timedOutWrites;
    outcome_.unexpectedInput = s.unexpectedInput;
}

TransferOutcome TransferJob::Wait() {
    // The transfer keeps its own errors in the outcome; what the finished
    // call threw (a window's wake-up) has nobody to go to.
    worker_.join();
    return outcome_;
}

} // namespace lum::link
