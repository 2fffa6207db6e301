/*
 * Gives network tests TCP peers on the loopback address. The listener binds a free port and hands
 * out accepted descriptors. The two servers each run a listener on their own thread: one keeps the
 * bytes of a single connection and publishes them through a join, the other discards input until
 * an atomic flag stops it. The resolver and the non-waiting connect serve the client side of such
 * tests.
 */
#include "tests/support/net/loopback_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lum::test {

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

LoopbackListener::LoopbackListener(int backlog, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listening, because accepted sockets take their buffer size from the listening
    // one.
    if (receiveBuffer > 0)
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    sockaddr_in a = Loopback(0);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(fd_, backlog) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() {
    Close();
}

std::string LoopbackListener::Url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackListener::Where() const {
    return "127.0.0.1:" + std::to_string(port_);
}

int LoopbackListener::Accept(std::chrono::milliseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout (0) and a poll error (-1) both come out as -1.
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return -1;
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

void LoopbackListener::Close() {
    if (fd_ >= 0)
        close(fd_);
    // Makes a second call do nothing, so the destructor may follow an explicit Close.
    fd_ = -1;
}

void ReceiveUntilClosed(int fd, std::vector<std::uint8_t>& into, std::size_t limit) {
    std::uint8_t buf[4096];
    while (into.size() < limit) {
        // The request shrinks near the limit: with 4,000 of 5,000 bytes read, it asks for 1,000
        // and never overshoots.
        const ssize_t n = recv(fd, buf, std::min(sizeof buf, limit - into.size()), 0);
        if (n <= 0)
            return;
        into.insert(into.end(), buf, buf + n);
    }
}

CollectingServer::CollectingServer() {
    thread_ = std::thread([this] {
        const int fd = listener_.Accept(std::chrono::seconds(30));
        if (fd < 0)
            return;
        ReceiveUntilClosed(fd, received_);
        close(fd);
    });
}

CollectingServer::~CollectingServer() {
    if (thread_.joinable())
        thread_.join();
}

// Blocks until the client closes or the wait for one runs out. The join also makes the thread's
// writes to the vector visible here, so no lock is needed; later calls return the same bytes.
const std::vector<std::uint8_t>& CollectingServer::Received() {
    if (thread_.joinable())
        thread_.join();
    return received_;
}

DrainingServer::DrainingServer() : listener_(4) {
    thread_ = std::thread([this] {
        std::uint8_t buf[4096];
        while (!stop_) {
            // Short looks, so that the destructor is not kept waiting.
            const int fd = listener_.Accept(std::chrono::milliseconds(50));
            // A silent connection stays open: each 50 ms poll that finds nothing just leads back
            // to the check of the stop flag.
            while (fd >= 0 && !stop_) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && recv(fd, buf, sizeof buf, 0) <= 0)
                    break;
            }
            if (fd >= 0)
                close(fd);
        }
    });
}

DrainingServer::~DrainingServer() {
    // Must come before the join, since the thread's loops end only on this flag.
    stop_ = true;
    thread_.join();
}

serial::Resolution LoopbackResolver::operator()(const std::string& host, std::uint16_t port) const {
    // The counter is shared, so copies of the resolver add to the same count.
    ++*calls;
    serial::Resolution r;
    sockaddr_in a = Loopback(port);
    if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) {
        r.error = EAI_NONAME;
        return r;
    }
    serial::Endpoint e;
    std::memcpy(&e.address, &a, sizeof a);
    e.length = sizeof a;
    r.endpoints.push_back(e);
    return r;
}

int ConnectWithoutWaiting(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(port);
    // On a non-blocking socket this returns at once, so the connection may still be pending when
    // the caller gets the descriptor.
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

} // namespace lum::test
