/*
 * Collects the sending thread's reports in atomics and turns them into a snapshot for whichever
 * thread looks. LinkOpened stamps the start and Progress the later writes that went through. Look
 * works out the stall and the time left from these stamps.
 */
#include "editor/link/transfer_monitor.h"

namespace lum::link {

void TransferMonitor::LinkOpened() {
    const long long now = Ticks(now_());
    opened_ = now;
    lastWrite_ = now;
    // Set last, so that a look that sees the port open finds both stamps set.
    portOpen_ = true;
}

void TransferMonitor::WriteTimedOut() {
    timedOut_.fetch_add(1, std::memory_order_relaxed);
    lastTimedOut_ = true;
}

void TransferMonitor::Progress(std::size_t sent, std::size_t total) {
    total_.store(total, std::memory_order_relaxed);
    sent_.store(sent, std::memory_order_relaxed);
    // A write that ran out of time is no sign that the line moves again.
    if (lastTimedOut_)
        lastTimedOut_ = false;
    else
        lastWrite_.store(Ticks(now_()), std::memory_order_relaxed);
}

TransferSnapshot TransferMonitor::Look() const {
    const Clock::time_point now = now_();
    TransferSnapshot s;
    s.sent = sent_;
    s.total = total_;
    s.timedOutWrites = timedOut_;
    s.unexpectedInput = unexpected_;
    s.portOpen = portOpen_;
    s.sending = Clock::duration(lastWrite_ - opened_);
    if (!s.portOpen)
        return s;
    const Clock::duration sinceWrite{Ticks(now) - lastWrite_};
    s.stalled = sinceWrite >= kStallAfter && (s.total == 0 || s.sent < s.total);
    if (s.sent > 0 && s.sent < s.total) {
        const Clock::duration elapsed{lastWrite_ - opened_};
        const double perByte =
            std::chrono::duration<double>(elapsed).count() / static_cast<double>(s.sent);
        // Adding 0.999 before the cut rounds up to whole seconds: 100 of 350 bytes in 1 s leave
        // 2.5 s, given as 3.
        s.timeLeft = std::chrono::seconds(
            static_cast<long long>(perByte * static_cast<double>(s.total - s.sent) + 0.999));
    }
    return s;
}

} // namespace lum::link
