/*
 * Talks to the server over a bare IPv4 socket, so that a test decides every byte sent. After
 * sending, it gathers the answer piece by piece and measures it by its own headers, so it can
 * return while the connection is still open.
 */
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "tests/service_http/raw_exchange.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>

namespace lum::service::http::testing {

std::string rawExchange(int port, const std::string& request) {
    posix::FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (posix::Connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0)
        return {};
    // MSG_NOSIGNAL makes a connection closed by the server an error here instead of a signal that
    // would end the test program.
    if (posix::Send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<std::ptrdiff_t>(request.size()))
        return {};
    std::string answer;
    // One deadline for the whole answer: pieces that trickle in do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        pollfd p{socket.get(), POLLIN, 0};
        if (posix::Poll(&p, 1, deadline) <= 0)
            return answer;
        char buffer[4096];
        const auto n = posix::Receive(socket.get(), buffer, sizeof buffer, 0);
        if (n <= 0)
            return answer;
        answer.append(buffer, static_cast<std::size_t>(n));
        // One whole answer: its headers, then as many bytes as they announce.
        const auto headersEnd = answer.find("\r\n\r\n");
        if (headersEnd == std::string::npos)
            continue;
        const auto length = answer.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". A missing header gives npos, which is not below
        // headersEnd, so the body counts as 0 bytes.
        const std::size_t body = length < headersEnd ? std::stoul(answer.substr(length + 16)) : 0;
        if (answer.size() >= headersEnd + 4 + body)
            return answer;
    }
}

} // namespace lum::service::http::testing
