#pragma once

#include "editor/link/sign_receiver.h"
#include "editor/serial/port_address.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

// The virtual sign's handling of what arrives on its line, wherever the line
// comes from (a pseudo-terminal or a TCP client): transfers split off, one
// summary line each on stdout, complete programs stored.
namespace lum::tool {

// A transfer whose data stops for this long has ended.
inline constexpr std::chrono::milliseconds kEndOfDataPause{1500};

class SignSession {
public:
    // Stops after `count` transfers; 0: never.
    SignSession(std::filesystem::path dir, long long count);

    // Received bytes. Returns false when more arrived since the last
    // transfer than any transfer holds: the transfer is ended there, and a
    // network sign drops its client, so garbage costs bounded memory.
    bool Feed(std::span<const std::uint8_t> bytes);
    // The data paused; `stopped`: the sign is stopping, not pausing.
    void Pause(bool stopped = false);
    // A transfer is under way: a pause ends it.
    bool Busy() const { return receiver_.Busy(); }
    // Whether a transfer ended since the last call.
    bool TakeEnded();
    // Whether a whole program or clock record arrived since the last call.
    bool TakeCompleted();
    // Every byte received so far.
    std::size_t Received() const { return received_; }
    bool Done() const { return count_ > 0 && transfers_ >= count_; }
    // Runs when a transfer has ended, before its summary line is written:
    // whoever reads that line finds the line free for the next transfer.
    void SetOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

private:
    void Ended(const link::ReceivedTransfer& t, bool stopped);

    std::filesystem::path dir_;
    long long count_;
    long long transfers_ = 0;
    std::size_t pending_ = 0;
    bool ended_ = false;
    bool completed_ = false;
    std::size_t received_ = 0;
    std::function<void()> onEnded_;
    link::SignReceiver receiver_;
};

// Where the sign listens: HOST:PORT, or :PORT for 127.0.0.1. Raises
// ENetError (BadAddress) for anything else.
serial::PortAddress ListenAddress(const std::string& text);

// The sign on a TCP port: `address` is HOST:PORT or :PORT (host
// 127.0.0.1); runs until the session is done or `stopFd` turns readable.
void ListenOnNetwork(const std::string& address, bool rfc2217, SignSession& session, int stopFd);

} // namespace lum::tool
