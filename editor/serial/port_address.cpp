/*
 * Splits a port name into its kind, host and port number, and puts host and port together again
 * for messages. ParsePortAddress() takes off the scheme and leaves the rest to ParseHostPort(),
 * which also serves addresses without a scheme. Text that does not fit raises ENetError naming the
 * whole `name`, not just the part being parsed.
 */
#include "editor/serial/port_address.h"

#include "editor/serial/net_error.h"

#include <charconv>

namespace lum::serial {

namespace {

constexpr std::string_view kSocketScheme = "socket://";
constexpr std::string_view kRfc2217Scheme = "rfc2217://";

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool IsNetworkPort(const std::string& name) {
    return StartsWith(name, kSocketScheme) || StartsWith(name, kRfc2217Scheme);
}

PortAddress ParsePortAddress(const std::string& name) {
    PortAddress a;
    std::string rest;
    if (StartsWith(name, kSocketScheme)) {
        a.kind = PortKind::Socket;
        rest = name.substr(kSocketScheme.size());
    } else if (StartsWith(name, kRfc2217Scheme)) {
        a.kind = PortKind::Rfc2217;
        rest = name.substr(kRfc2217Scheme.size());
    } else {
        return a;
    }
    // Only host and port are copied from the result, since its kind is still the default Device.
    const PortAddress hostPort = ParseHostPort(rest, false, name);
    a.host = hostPort.host;
    a.port = hostPort.port;
    return a;
}

PortAddress ParseHostPort(const std::string& rest, bool anyPort, const std::string& name) {
    PortAddress a;
    auto bad = [&](const std::string& why) { return ENetError(NetProblem::BadAddress, name, why); };
    std::size_t colon = 0;
    if (!rest.empty() && rest[0] == '[') {
        const auto close = rest.find(']');
        // Position 1 means empty brackets, "[]". For "[::1]:7000" the bracket closes at 4, the
        // host is "::1" and the colon is at 5.
        if (close == std::string::npos || close == 1)
            throw bad("an IPv6 address goes in brackets: [::1]:7000");
        a.host = rest.substr(1, close - 1);
        if (close + 1 >= rest.size() || rest[close + 1] != ':')
            throw bad("the port number is missing: HOST:PORT");
        colon = close + 1;
    } else {
        // The last colon is taken, so "::1:7000" gives the host "::1", whose own colons then show
        // that the brackets are missing.
        colon = rest.rfind(':');
        if (colon == std::string::npos)
            throw bad("the port number is missing: HOST:PORT");
        a.host = rest.substr(0, colon);
        if (a.host.find(':') != std::string::npos)
            throw bad("an IPv6 address goes in brackets: [::1]:7000");
    }
    if (a.host.empty())
        throw bad("the host is missing: HOST:PORT");
    // Names and addresses only: no paths, users or spaces.
    for (const char c : a.host) {
        // A colon can get this far only from a bracketed host; '%' lets an IPv6 zone through, as
        // in fe80::1%eth0.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':' ||
                        c == '%';
        if (!ok)
            throw bad("the host holds \"" + std::string(1, c) + "\"");
    }
    const std::string number = rest.substr(colon + 1);
    unsigned value = 0;
    const char* end = number.data() + number.size();
    const auto [p, ec] = std::from_chars(number.data(), end, value);
    // from_chars takes no sign or leading space for an unsigned value. The test of p turns down
    // "70x", ec a number too big for unsigned, and the range test 70000, which would not fit the
    // 16-bit port.
    if (number.empty() || ec != std::errc() || p != end || (value == 0 && !anyPort) ||
        value > 65535)
        throw bad(anyPort ? "the port is a number from 0 to 65535"
                          : "the port is a number from 1 to 65535");
    a.port = static_cast<std::uint16_t>(value);
    return a;
}

std::string HostAndPort(const PortAddress& a) {
    // A colon in the host marks an IPv6 address; without brackets its end and the port could not
    // be told apart.
    const std::string host = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    return host + ":" + std::to_string(a.port);
}

} // namespace lum::serial
