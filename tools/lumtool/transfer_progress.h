#pragma once

#include "editor/link/link_protocol.h"
#include "editor/serial/connect.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

// The progress line of a transfer on stderr (bytes sent, total, time left),
// and Ctrl+C as a request to stop between two bytes.
namespace lum::tool {

class TransferProgress : public link::TransferObserver {
public:
    explicit TransferProgress(std::string what);
    ~TransferProgress() override;
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void Progress(std::size_t sent, std::size_t total) override;
    bool CancelRequested() override;

    // Ends the progress line; returns the summary "N bytes in T s (R bytes/s)".
    std::string Finish();
    std::size_t Sent() const { return sent_; }
    std::size_t Total() const { return total_; }

private:
    void Show(bool last);

    std::string what_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
    std::size_t sent_ = 0;
    std::size_t total_ = 0;
    std::size_t lastTenth_ = 0;
    bool lineOpen_ = false;
};

// Runs one transfer to `port`: `send` returns how it ended. Ends the
// progress line, and turns a refused connection or a cancel into the
// command's failure. Returns the summary of Finish().
template <class Send>
std::string RunTransfer(TransferProgress& progress, const std::string& port, Send send) {
    link::TransferResult result;
    try {
        result = send();
    } catch (const serial::EConnectError& e) {
        progress.Finish();
        throw std::runtime_error(port + ": " + e.what());
    }
    std::string summary = progress.Finish();
    if (result == link::TransferResult::Cancelled)
        throw std::runtime_error("cancelled after " + std::to_string(progress.Sent()) + " of " +
                                 std::to_string(progress.Total()) + " bytes");
    return summary;
}

} // namespace lum::tool
