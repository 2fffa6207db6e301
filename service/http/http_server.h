#pragma once

#include "service/http/listen_address.h"
#include "service/runner/sign_control.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The sign service's HTTP API and its page, over SignControl: JSON in and
// out, every error as {"error": "..."} with its status. Without a token it
// listens on loopback addresses only; with one, every request but the page's
// own bytes needs "Authorization: Bearer TOKEN".
namespace lum::service::http {

// The largest body a write may carry; a longer one is answered 413 without
// being kept.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// Threads answering requests: a keep-alive connection holds one while it is
// open, so this bounds the pages and clients served at once.
inline constexpr std::size_t kServerThreads = 64;

class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerOptions {
    ListenAddress address;
    std::optional<std::string> token;
    std::size_t threads = kServerThreads;
};

class HttpServer {
public:
    // Binds and starts answering on threads of its own; throws ServerError
    // (a non-loopback address without a token, an address that cannot be
    // bound, a busy port) or AddressError.
    HttpServer(SignControl& control, ServerOptions options);
    // Stops answering and waits for the threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The host as bound and the port (the one chosen when 0 was asked).
    const std::string& host() const;
    int port() const;
    // "http://HOST:PORT/", brackets round an IPv6 host.
    std::string url() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lum::service::http
