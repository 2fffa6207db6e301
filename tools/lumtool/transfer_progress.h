#pragma once

#include "common/worker/worker.h"
#include "editor/link/link_protocol.h"
#include "editor/link/port_problem.h"
#include "editor/link/transfer_monitor.h"
#include "editor/serial/connect.h"
#include "tools/lumtool/stop_signals.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>

// The progress line of a transfer on stderr (bytes sent, total, time left,
// and a line that stopped taking bytes while it lasts), and Ctrl+C, SIGTERM
// and SIGHUP as a request to stop between two bytes, so that the port is
// always closed cleanly.
namespace lum::tool {

class TransferProgress : public link::TransferMonitor {
public:
    explicit TransferProgress(std::string what);
    ~TransferProgress() override;
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void Progress(std::size_t sent, std::size_t total) override;
    bool CancelRequested() override;

    // Ends the progress line; returns the summary "N bytes in T s (R bytes/s)",
    // timed from the first byte: the name lookup and connecting are no part
    // of the line's rate.
    std::string Finish();
    std::size_t Sent() const { return Look().sent; }
    std::size_t Total() const { return Look().total; }
    std::size_t TimedOutWrites() const { return Look().timedOutWrites; }
    std::size_t BytesSentBack() const { return Look().unexpectedInput; }

private:
    void Show(const link::TransferSnapshot& s, bool stalled);
    void Watch(const std::stop_token& stop);

    std::string what_;
    bool terminal_;
    std::chrono::steady_clock::time_point shown_{};
    std::size_t lastTenth_ = 0;
    bool lineOpen_ = false;
    bool stallShown_ = false;
    std::size_t stallCount_ = 0;

    // Guards the output and the fields above.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    StopSignals stopSignals_;
    // Shows a stall while no write reports; stopped under mutex_ when the
    // line ends, so no stall is shown after it. Last: the thread starts once
    // everything above exists.
    worker::Worker watcher_;
};

// Runs one transfer to `port` (a program, else a clock record): `send`
// returns how it ended. Ends the progress line, and turns a port error into
// a message in the user's terms and a cancel into the command's failure.
// Returns the summary of Finish().
template <class Send>
std::string RunTransfer(TransferProgress& progress, const std::string& port, bool program,
                        Send send) {
    link::TransferResult result;
    try {
        result = send();
    } catch (const serial::EConnectError&) {
        progress.Finish();
        throw std::runtime_error(link::DescribePortErrorEnglish(
            port, std::current_exception(),
            link::TransferReach{progress.Sent(), progress.Total(), program}));
    }
    std::string summary = progress.Finish();
    if (result == link::TransferResult::Cancelled)
        throw std::runtime_error("cancelled after " + std::to_string(progress.Sent()) + " of " +
                                 std::to_string(progress.Total()) + " bytes");
    return summary;
}

} // namespace lum::tool
