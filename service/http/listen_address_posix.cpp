/*
 * Splits a listen address into host and port and recognises loopback hosts, working on the text
 * alone and keeping no state between calls.
 */
#include "service/http/listen_address.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netinet/in.h>

namespace lum::service::http {

ListenAddress parseListenAddress(const std::string& text) {
    // The last colon splits, so "[::1]:8080" gives "[::1]" and "8080", while a bare "::1" gives
    // the host ":", refused below for lacking brackets.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        throw AddressError("\"" + text + "\" is not HOST:PORT");
    ListenAddress address;
    address.host = text.substr(0, colon);
    if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    else if (address.host.find(':') != std::string::npos)
        throw AddressError("\"" + text + "\": write an IPv6 address in brackets, [::1]:PORT");
    if (address.host.empty())
        throw AddressError("\"" + text + "\" names no host");
    const std::string port = text.substr(colon + 1);
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    // from_chars stops at the first character that is not a digit: "80x" fails the end check, "-1"
    // and "70000" the range, and a number too big for int sets ec.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || address.port < 0 ||
        address.port > 65535)
        throw AddressError("\"" + text + "\": the port must be a number from 0 to 65535");
    return address;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

} // namespace lum::service::http
