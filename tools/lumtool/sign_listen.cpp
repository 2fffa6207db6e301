// The virtual sign on a TCP port: what a serial device server in TCP-server
// mode does, with the sign behind it. Nothing received is executed or used
// as a name; a client is held to bounded memory and dropped when silent.
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "editor/link/sign_receiver.h"
#include "editor/serial/net_error.h"
#include "editor/serial/net_limits.h"
#include "editor/serial/port_address.h"
#include "editor/serial/telnet_com_port.h"
#include "tools/lumtool/sign_session.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lum::tool {

namespace {

using namespace std::chrono_literals;
namespace telnet = lum::serial::telnet;
using Clock = std::chrono::steady_clock;

using posix::FileDescriptor;
using serial::kClientIdleLimit;

std::string Numeric(const sockaddr_storage& a, socklen_t length) {
    char host[NI_MAXHOST] = {};
    char port[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&a), length, host, sizeof host, port,
                    sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    const std::string h = std::strchr(host, ':') != nullptr ? "[" + std::string(host) + "]" : host;
    return h + ":" + port;
}

FileDescriptor OpenListener(const std::string& text) {
    const serial::PortAddress where = ListenAddress(text);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    if (const int e =
            getaddrinfo(where.host.c_str(), std::to_string(where.port).c_str(), &hints, &list))
        throw std::runtime_error("cannot listen on " + text + ": " + gai_strerror(e));
    FileDescriptor fd;
    int error = 0;
    for (addrinfo* a = list; a != nullptr && !fd; a = a->ai_next) {
        fd.reset(socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (fd && bind(fd.get(), a->ai_addr, a->ai_addrlen) == 0 && listen(fd.get(), 1) == 0)
            break;
        error = errno;
        fd.reset();
    }
    freeaddrinfo(list);
    if (!fd)
        throw std::runtime_error("cannot listen on " + text + ": " + std::strerror(error));
    return fd;
}

// One connected client, until it closes, is dropped or the sign stops.
class Client {
public:
    Client(FileDescriptor fd, std::string name, bool rfc2217)
        : fd_(std::move(fd)), name_(std::move(name)), rfc2217_(rfc2217) {
        const int on = 1;
        setsockopt(fd_.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (rfc2217_)
            Send(server_.Start());
    }

    int Fd() const { return fd_.get(); }
    const std::string& Name() const { return name_; }

    // Reads what came; false when the client closed or must go.
    bool Receive(SignSession& session) {
        std::uint8_t buf[4096];
        const auto n = posix::Receive(fd_.get(), buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && errno == EAGAIN)
            return true;
        if (n <= 0)
            return false;
        const auto got = std::span(buf, static_cast<std::size_t>(n));
        if (!rfc2217_)
            return Feed(session, got);
        data_.clear();
        commands_.clear();
        parser_.Feed(got, data_, commands_);
        for (const telnet::Command& c : commands_)
            Send(server_.Handle(c));
        // Once for what a burst of requests asked, not for every step.
        const std::string asked = telnet::DescribeSettings(server_.Settings());
        if (server_.LinkSettings()) {
            warned_.clear();
        } else if (warned_ != asked) {
            warned_ = asked;
            std::cerr << "lumtool sign: " << name_ << " asks for " << asked
                      << "; the sign's line runs " << telnet::DescribeSettings({}) << "\n";
        }
        return Feed(session, data_);
    }

private:
    bool Feed(SignSession& session, std::span<const std::uint8_t> data) {
        if (session.Feed(data))
            return true;
        std::cerr << "lumtool sign: " << name_ << " sent more than any transfer holds: dropped\n";
        return false;
    }

    // Answers are a few bytes; a client that does not take them loses them.
    void Send(const std::vector<std::uint8_t>& bytes) {
        if (!bytes.empty()) [[maybe_unused]]
            const auto n =
                posix::Send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    const FileDescriptor fd_;
    const std::string name_;
    const bool rfc2217_;
    telnet::Parser parser_;
    telnet::ComPortServer server_;
    std::vector<std::uint8_t> data_;
    std::vector<telnet::Command> commands_;
    std::string warned_;
};

} // namespace

serial::PortAddress ListenAddress(const std::string& text) {
    // ":7000" listens on the loopback address: another only when named.
    const std::string full = !text.empty() && text[0] == ':' ? "127.0.0.1" + text : text;
    return serial::ParseHostPort(full, true, text);
}

// Accepts the connection that waits; none when it went meanwhile.
FileDescriptor AcceptOne(int listener, std::string& name) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    FileDescriptor fd =
        posix::Accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    if (fd)
        name = Numeric(peer, peerLength);
    return fd;
}

int MillisecondsUntil(Clock::time_point t) {
    return static_cast<int>(
        std::max(std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()), 0ms).count());
}

void ListenOnNetwork(const std::string& address, bool rfc2217, SignSession& session, int stopFd) {
    const FileDescriptor listening = OpenListener(address);
    const int listener = listening.get();
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    const std::string url = (rfc2217 ? "rfc2217://" : "socket://") + Numeric(bound, length);
    std::cout << url << std::endl;
    std::cerr << "lumtool sign: listening on " << url << ", one client at a time (Ctrl+C ends)\n";

    std::optional<Client> client;
    auto lastData = Clock::now();
    // Since the client's first byte after its last whole transfer: when it
    // came, and what had come before it. A client that trickles bytes, each
    // cut off by a pause, never completes a transfer: it is measured whole.
    struct Waiting {
        Clock::time_point since;
        std::size_t receivedBefore = 0;
    };
    std::optional<Waiting> waiting;
    auto bytesWaiting = [&] { return session.Received() - waiting->receivedBefore; };
    auto drop = [&](const std::string& why) {
        std::cerr << "lumtool sign: " << client->Name() << " " << why << ": dropped\n";
        session.Pause();
        client.reset();
        waiting.reset();
    };
    while (!session.Done()) {
        // What comes due first: the pause that ends a transfer, the silence
        // that drops a client, a transfer far slower than the line.
        int timeout = -1;
        if (client) {
            timeout = MillisecondsUntil(lastData + kClientIdleLimit);
            if (session.Busy())
                timeout = std::min(timeout, MillisecondsUntil(lastData + kEndOfDataPause));
            if (waiting)
                timeout =
                    std::min(timeout, MillisecondsUntil(waiting->since +
                                                        link::SlowTransferAfter(bytesWaiting())));
        }
        // The listener is watched while a client is served too: another
        // client is told at once that the sign is taken, rather than left
        // waiting in the queue while its uploader thinks it sends.
        pollfd fds[3] = {
            {listener, POLLIN, 0}, {stopFd, POLLIN, 0}, {client ? client->Fd() : -1, POLLIN, 0}};
        const int r = posix::Poll(fds, 3, std::chrono::milliseconds(timeout));
        if (r < 0)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        if (fds[1].revents != 0)
            break;
        const auto now = Clock::now();
        // The client first: one that has just closed makes room for the
        // next, which may already wait.
        if (client && fds[2].revents != 0) {
            lastData = now;
            const std::size_t before = session.Received();
            if (!client->Receive(session)) {
                // The client went: what it sent last has ended.
                session.Pause();
                client.reset();
                waiting.reset();
            } else if (session.TakeCompleted()) {
                waiting.reset();
            } else if (!waiting && session.Received() > before) {
                waiting = Waiting{now, before};
            }
        }
        if (fds[0].revents != 0) {
            std::string name;
            FileDescriptor fd = AcceptOne(listener, name);
            if (fd && client) {
                std::cerr << "lumtool sign: " << name << " turned away: " << client->Name()
                          << " is being served\n";
            } else if (fd) {
                client.emplace(std::move(fd), name, rfc2217);
                lastData = now;
                waiting.reset();
            }
        }
        if (!client || fds[2].revents != 0)
            continue;
        if (session.Busy() && now >= lastData + kEndOfDataPause)
            session.Pause();
        if (now >= lastData + kClientIdleLimit) {
            drop("sent nothing for " + std::to_string(kClientIdleLimit.count() / 1000) + " s");
        } else if (waiting && link::FarSlowerThanTheLine(bytesWaiting(), now - waiting->since)) {
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(now - waiting->since).count();
            drop("sent " + std::to_string(bytesWaiting()) + " bytes in " + std::to_string(seconds) +
                 " s, far slower than the line");
        }
    }
    client.reset();
    session.Pause(true);
}

} // namespace lum::tool
