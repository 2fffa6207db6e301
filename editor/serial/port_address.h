#pragma once

#include <cstdint>
#include <string>

// Where a port is: a device of this computer, or a serial device server on
// the network ("socket://HOST:PORT" raw TCP, "rfc2217://HOST:PORT" Telnet
// with the COM port option). HOST is a name, an IPv4 address or an IPv6
// address in brackets.
namespace lum::serial {

enum class PortKind { Device, Socket, Rfc2217 };

struct PortAddress {
    PortKind kind = PortKind::Device;
    std::string host; // without the brackets of an IPv6 address
    std::uint16_t port = 0;
};

// Whether the name starts with one of the network schemes.
bool IsNetworkPort(const std::string& name);

// A name without a network scheme is a device. A network name that is not
// HOST:PORT raises ENetError (BadAddress).
PortAddress ParsePortAddress(const std::string& name);

// "HOST:PORT" alone, as a listening address takes it; `anyPort` allows
// port 0 (the system picks one). `name` is what an error names.
PortAddress ParseHostPort(const std::string& text, bool anyPort, const std::string& name);

// "HOST:PORT", with an IPv6 address in brackets, as messages show it.
std::string HostAndPort(const PortAddress& address);

} // namespace lum::serial
