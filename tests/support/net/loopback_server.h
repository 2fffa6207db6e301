#pragma once

#include "editor/serial/net_device.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A TCP listener on 127.0.0.1 at a port the system picks, for tests of
// network ports: nothing a test does with it leaves the machine.
namespace lum::test {

class LoopbackListener {
public:
    // `backlog` 0 with one connection made fills the queue, so that the next
    // connect waits unanswered. `receiveBuffer` > 0 makes the accepted
    // sockets' buffer that small, so that a server that stops reading holds
    // the line soon.
    explicit LoopbackListener(int backlog = 1, int receiveBuffer = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t Port() const { return port_; }
    // "socket://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    std::string Url(const std::string& scheme) const;
    // "127.0.0.1:PORT", as messages name the server.
    std::string Where() const;
    // The connection that came, or -1 when none came within `timeout`. The
    // caller closes it.
    int Accept(std::chrono::milliseconds timeout);
    // Stops listening: a connect is refused from now on.
    void Close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Reads `fd` until the client closes it or `limit` bytes have come, adding
// them to `into`.
void ReceiveUntilClosed(int fd, std::vector<std::uint8_t>& into,
                        std::size_t limit = static_cast<std::size_t>(-1));

// A server that takes one connection and keeps every byte the client sends
// until it closes, on a thread of its own.
class CollectingServer {
public:
    CollectingServer();
    ~CollectingServer();
    CollectingServer(const CollectingServer&) = delete;
    CollectingServer& operator=(const CollectingServer&) = delete;

    std::string Url(const std::string& scheme) const { return listener_.Url(scheme); }
    // What the client sent, once it closed; nothing when no client came
    // within a generous limit.
    const std::vector<std::uint8_t>& Received();

private:
    LoopbackListener listener_;
    std::vector<std::uint8_t> received_;
    std::thread thread_;
};

// A server that reads and drops what its connections send, one after the
// other, until it is destroyed: a serial device server with an endless line
// behind it.
class DrainingServer {
public:
    DrainingServer();
    ~DrainingServer();
    DrainingServer(const DrainingServer&) = delete;
    DrainingServer& operator=(const DrainingServer&) = delete;

    std::string Url(const std::string& scheme) const { return listener_.Url(scheme); }

private:
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A name lookup that takes numeric IPv4 addresses only and counts its
// calls: a test never asks the system's resolver, so no name query leaves
// the machine. Any name is unknown (EAI_NONAME).
struct LoopbackResolver {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    serial::Resolution operator()(const std::string& host, std::uint16_t port) const;
};

// A connection to `port` on 127.0.0.1 made without waiting; the caller
// closes it.
int ConnectWithoutWaiting(std::uint16_t port);

} // namespace lum::test
