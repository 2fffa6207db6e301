#include "tools/lumtool/transfer_progress.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace lum::tool {

namespace {

using namespace std::chrono_literals;

constexpr auto kRedrawInterval = 200ms;
constexpr auto kWatchInterval = 100ms;
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

} // namespace

TransferProgress::TransferProgress(std::string what)
    : what_(std::move(what)), terminal_(isatty(STDERR_FILENO) != 0),
      watcher_([this](std::stop_token stop) { Watch(stop); }) {}

// The watcher's own destructor stops it. It only looks and writes to
// stderr, so it has no error worth a message at the end of a command.
TransferProgress::~TransferProgress() = default;

bool TransferProgress::CancelRequested() {
    return StopSignals::Requested() || TransferMonitor::CancelRequested();
}

void TransferProgress::Watch(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, stop, kWatchInterval, [] { return false; });
        if (stop.stop_requested())
            return;
        const link::TransferSnapshot s = Look();
        // On a terminal the line also counts the writes that run out; into a
        // file one more line says when the first runs out, as from then on
        // bytes are lost.
        const bool countChanged =
            terminal_ ? s.timedOutWrites != stallCount_ : stallCount_ == 0 && s.timedOutWrites > 0;
        if (s.stalled && (!stallShown_ || countChanged)) {
            stallShown_ = true;
            stallCount_ = s.timedOutWrites;
            Show(s, true);
        }
    }
}

void TransferProgress::Progress(std::size_t sent, std::size_t total) {
    TransferMonitor::Progress(sent, total);
    std::lock_guard lock(mutex_);
    const link::TransferSnapshot s = Look();
    const auto now = std::chrono::steady_clock::now();
    if (stallShown_ && !s.stalled) {
        // The line moves again: say so at once.
        stallShown_ = false;
        shown_ = now;
        Show(s, false);
        return;
    }
    if (stallShown_)
        return;
    if (terminal_) {
        if (now - shown_ >= kRedrawInterval || sent == total) {
            shown_ = now;
            Show(s, false);
        }
        return;
    }
    // Into a file or pipe: one line at every tenth of the way.
    const std::size_t tenth = total == 0 ? 10 : sent * 10 / total;
    if (tenth != lastTenth_) {
        lastTenth_ = tenth;
        Show(s, false);
    }
}

void TransferProgress::Show(const link::TransferSnapshot& s, bool stalled) {
    std::string line =
        what_ + ": " + std::to_string(s.sent) + " of " + std::to_string(s.total) + " bytes sent";
    if (stalled)
        line += ", the line takes no bytes";
    else if (s.sent > 0 && s.sent < s.total)
        line += ", " +
                Seconds(std::chrono::duration<double>(s.sending).count() /
                        static_cast<double>(s.sent) * static_cast<double>(s.total - s.sent)) +
                " left";
    if (s.timedOutWrites > 0)
        line += " (" + std::to_string(s.timedOutWrites) + " writes timed out)";
    if (terminal_) {
        std::cerr << "\r" << line << "\033[K";
        lineOpen_ = true;
    } else {
        std::cerr << line << "\n";
    }
    std::cerr.flush();
}

std::string TransferProgress::Finish() {
    std::lock_guard lock(mutex_);
    // No stall is shown after the end, nor after a cancel.
    watcher_.requestStop();
    if (terminal_ && lineOpen_)
        std::cerr << "\n";
    lineOpen_ = false;
    const link::TransferSnapshot s = Look();
    const double elapsed = std::chrono::duration<double>(s.sending).count();
    const std::size_t sent = s.sent;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f",
                  elapsed > 0 ? static_cast<double>(sent) / elapsed : 0.0);
    return std::to_string(sent) + " bytes in " + Seconds(elapsed) + " (" + rate + " bytes/s)";
}

} // namespace lum::tool
