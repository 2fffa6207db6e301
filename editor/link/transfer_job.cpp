#include "editor/link/transfer_job.h"

namespace lum::link {

TransferJob::TransferJob(Work work, std::function<void()> finished) {
    thread_ = std::thread(
        [this, work = std::move(work), finished = std::move(finished)] { Run(work, finished); });
}

TransferJob::~TransferJob() {
    Cancel();
    if (thread_.joinable())
        thread_.join();
}

void TransferJob::Run(const Work& work, const std::function<void()>& finished) {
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
    finished_ = true;
    if (finished)
        finished();
}

TransferOutcome TransferJob::Wait() {
    if (thread_.joinable())
        thread_.join();
    return outcome_;
}

} // namespace lum::link
