#pragma once

#include "editor/serial/comm_device.h"
#include "editor/serial/net_limits.h"
#include "editor/serial/port_address.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A serial port reached over the network: a serial device server (or
// ser2net) that passes the bytes to the sign's line. It stands behind the
// same CommDevice interface as a local port, so nothing above it knows the
// difference.
namespace lum::serial {

// One address a name resolved to: the bytes of a socket address (as the
// system's sockaddr_storage holds them) and how many of them count. Kept as
// bytes, so that the system's socket headers reach no user of a port.
struct Endpoint {
    static constexpr std::size_t kCapacity = 128; // sizeof(sockaddr_storage)
    alignas(8) std::array<std::byte, kCapacity> address{};
    std::size_t length = 0;
};

// What a name lookup gave: the addresses, or a getaddrinfo error code.
struct Resolution {
    std::vector<Endpoint> endpoints;
    int error = 0; // EAI_* when the lookup failed
};

struct NetOptions {
    using Resolver = std::function<Resolution(const std::string& host, std::uint16_t port)>;
    // Looks up HOST and PORT; getaddrinfo unless tests put their own here.
    // It runs on a thread of its own, which a lookup that outlasts the
    // limit leaves behind to end by itself: it must own what it uses.
    Resolver resolve;
    // The name lookup and connecting together, and the option's
    // negotiation, give up after this.
    std::chrono::milliseconds connectLimit = kConnectLimit;
    // How long a socket:// port listens for a Telnet server's announcement
    // before its first byte.
    std::chrono::milliseconds announcementWait = kAnnouncementWait;
    // A connection that takes no byte for this long ends the transfer.
    std::chrono::milliseconds stoppedLimit = kStoppedTakingLimit;
    // Bits a second at which bytes are paced; 0: the line's own rate (from
    // the line settings). Tests run faster lines.
    std::uint32_t paceBaud = 0;
    // The clock the pacing reads and waits on: the steady clock and a real
    // sleep, unless a test puts a simulated clock here.
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::steady_clock::time_point)> sleepUntil;
};

// The options every port starts with: getaddrinfo, the limits of
// net_limits.h, the steady clock, and the pace the environment variable
// LUMCRAFT8_NET_PACE names (bits a second), else the line's own.
NetOptions DefaultNetOptions();

// The system's name lookup.
Resolution SystemResolve(const std::string& host, std::uint16_t port);

// Looks the name up and connects (non-blocking, both within the limit,
// TCP_NODELAY); for an RFC 2217 address the option is negotiated when the
// line settings are applied, and a socket:// address listens for a Telnet
// server's announcement then. Failures raise ENetError.
//
// A write sends all its bytes, or returns 0 when none of them went within
// its time-out: a connection loses no byte, so the caller may send the same
// again. A connection that takes no byte for `stoppedLimit` raises
// ENetError (StoppedTaking); one that announces Telnet on a socket://
// address, before or during the transfer, raises ENetError (SpeaksTelnet).
std::unique_ptr<CommDevice> OpenNetDevice(const PortAddress& address, const NetOptions& options);

} // namespace lum::serial
