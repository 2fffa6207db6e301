#pragma once

#include <chrono>
#include <cstddef>

// How long the link waits for a peer on the network, on either side: the
// port that reaches a serial device server, and the virtual sign that plays
// one. Every such time is here, so that they read together.
namespace lum::serial {

using namespace std::chrono_literals;

// The name lookup, connecting, and an RFC 2217 server's answer to the COM
// port option, all together, give up after this.
inline constexpr std::chrono::milliseconds kConnectLimit = 5s;

// After a raw (socket://) connection is made, how long the port listens
// before its first byte for a server that announces itself with Telnet
// option negotiation: a Telnet or RFC 2217 port sends it as it accepts the
// connection, a raw port and the sign behind it send nothing. Long enough
// for a server across a slow network, short beside any transfer.
inline constexpr std::chrono::milliseconds kAnnouncementWait = 300ms;

// A network connection that takes no byte for this long has a server that
// stopped reading: the transfer ends. (A local line that holds a write is a
// held line instead, with its own rule.)
inline constexpr std::chrono::milliseconds kStoppedTakingLimit = 10s;

// What one look at the socket reads at most, so that a server that floods
// bytes back never keeps the port from its deadlines or its next write.
inline constexpr std::size_t kMaxReadPerLook = 16 * 1024;

// The virtual sign on a TCP port: a client silent for this long is dropped,
// so that one that never closes cannot keep the sign from the next.
inline constexpr std::chrono::milliseconds kClientIdleLimit = 10s;

// The virtual sign drops a transfer far slower than its line: one still
// running after twice the time its bytes take on the line plus this.
inline constexpr std::chrono::milliseconds kSlowTransferSlack = 10s;

} // namespace lum::serial
