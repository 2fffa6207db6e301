#pragma once

#include <stdexcept>
#include <string>

// Where the HTTP API listens: "HOST:PORT" as --http and [http] listen write
// it, "[::1]:8080" for an IPv6 address.
namespace lum::service::http {

class AddressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListenAddress {
    std::string host; // without brackets
    int port = 0;     // 0: any free port
};

// Throws AddressError saying what is wrong.
ListenAddress parseListenAddress(const std::string& text);

// A numeric address of this machine's loopback (127.0.0.0/8, ::1, and
// IPv4-mapped loopback) or "localhost". No name is looked up.
bool isLoopbackHost(const std::string& host);

} // namespace lum::service::http
