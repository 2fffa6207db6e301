#pragma once

#include "editor/link/link_protocol.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

// Watches a transfer that runs on another thread: the sending thread reports
// every write, the watching thread looks now and then. Reports are a few
// atomic stores, so they cost the line nothing.
namespace lum::link {

// A line that took no byte for this long is shown as stalled. A byte takes
// 2.3 ms at 4800 baud, so this is no slow line but one that stopped.
inline constexpr std::chrono::milliseconds kStallAfter{300};

struct TransferSnapshot {
    std::size_t sent = 0;
    std::size_t total = 0;
    std::size_t timedOutWrites = 0;
    std::size_t unexpectedInput = 0; // bytes a network port's server sent back
    bool portOpen = false;
    bool stalled = false;
    // From the port set up (the first byte next) to the last write: the
    // transfer's own time, without the name lookup and the connecting.
    std::chrono::nanoseconds sending{0};
    // From the pace so far; empty before the first byte and at the end.
    std::optional<std::chrono::seconds> timeLeft;
};

class TransferMonitor : public TransferObserver {
public:
    using Clock = std::chrono::steady_clock;
    // The clock that stamps every report and every look: the steady clock,
    // unless a test moves time by hand.
    using Now = std::function<Clock::time_point()>;

    explicit TransferMonitor(Now now = Clock::now) : now_(std::move(now)) {}

    void LinkOpened() override;
    void Progress(std::size_t sent, std::size_t total) override;
    bool CancelRequested() override { return cancel_.load(std::memory_order_relaxed); }
    void WriteTimedOut() override;
    void UnexpectedInput(std::size_t count) override { unexpected_ = count; }

    // Any thread: the sender stops before its next byte.
    void RequestCancel() { cancel_ = true; }
    bool CancelWasRequested() const { return cancel_; }
    // The port was closed at the end of the transfer.
    void LinkClosed() { portOpen_ = false; }

    TransferSnapshot Look() const;

private:
    static long long Ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

    const Now now_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> portOpen_{false};
    std::atomic<std::size_t> sent_{0};
    std::atomic<std::size_t> total_{0};
    std::atomic<std::size_t> timedOut_{0};
    std::atomic<std::size_t> unexpected_{0};
    std::atomic<long long> opened_{0};    // when the first byte could go
    std::atomic<long long> lastWrite_{0}; // when the last write that went through ended
    bool lastTimedOut_ = false;           // sending thread only
};

} // namespace lum::link
