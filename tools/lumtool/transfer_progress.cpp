#include "transfer_progress.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace lum::tool {

namespace {

using namespace std::chrono_literals;

constexpr auto REDRAW_INTERVAL = 200ms;

std::atomic<bool> interrupted{false};
struct sigaction previousInt {};

extern "C" void OnInterrupt(int) {
    interrupted = true;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

} // namespace

TransferProgress::TransferProgress(std::string what)
    : what_(std::move(what)), terminal_(isatty(STDERR_FILENO) != 0) {
    interrupted = false;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &previousInt);
}

TransferProgress::~TransferProgress() {
    sigaction(SIGINT, &previousInt, nullptr);
}

bool TransferProgress::CancelRequested() {
    return interrupted;
}

void TransferProgress::Progress(std::size_t sent, std::size_t total) {
    sent_ = sent;
    total_ = total;
    const auto now = std::chrono::steady_clock::now();
    if (terminal_) {
        if (now - shown_ >= REDRAW_INTERVAL || sent == total) {
            shown_ = now;
            Show(false);
        }
        return;
    }
    // Into a file or pipe: one line at every tenth of the way.
    const std::size_t tenth = total == 0 ? 10 : sent * 10 / total;
    if (tenth != lastTenth_) {
        lastTenth_ = tenth;
        Show(false);
    }
}

void TransferProgress::Show(bool last) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string line =
        what_ + ": " + std::to_string(sent_) + " of " + std::to_string(total_) + " bytes sent";
    if (sent_ > 0 && sent_ < total_) {
        const double left =
            elapsed / static_cast<double>(sent_) * static_cast<double>(total_ - sent_);
        line += ", " + Seconds(left) + " left";
    }
    if (terminal_) {
        std::cerr << "\r" << line << "\033[K";
        lineOpen_ = !last;
        if (last)
            std::cerr << "\n";
    } else {
        std::cerr << line << "\n";
    }
    std::cerr.flush();
}

std::string TransferProgress::Finish() {
    if (terminal_ && lineOpen_)
        std::cerr << "\n";
    lineOpen_ = false;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f",
                  elapsed > 0 ? static_cast<double>(sent_) / elapsed : 0.0);
    return std::to_string(sent_) + " bytes in " + Seconds(elapsed) + " (" + rate + " bytes/s)";
}

} // namespace lum::tool
