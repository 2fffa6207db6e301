/*
 * Listens on a loopback port and lets one background thread accept a connection, read it to its
 * end and then accept the next. The address is settled before the thread starts, so Url() stays
 * constant from construction on. Destruction sets the flag, joins the thread and only then closes
 * the listener it polls.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lum::bench {

// A TCP listener on 127.0.0.1 whose connections are read and discarded, one
// at a time: a serial device server with an endless line behind it.
class DrainedSocket {
public:
    DrainedSocket() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 4);
        // bind was given port 0, so the kernel chose one; it is read back here for the URL.
        socklen_t len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        url_ = "socket://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
        reader_ = std::thread([this] { Drain(); });
    }
    ~DrainedSocket() {
        stop_ = true;
        reader_.join();
        close(listener_);
    }
    DrainedSocket(const DrainedSocket&) = delete;
    DrainedSocket& operator=(const DrainedSocket&) = delete;

    const std::string& Url() const { return url_; }

private:
    void Drain() {
        int client = -1;
        char buf[4096];
        while (!stop_) {
            // One descriptor at a time: while a client is connected, further connections wait in
            // the listen backlog.
            pollfd p{client >= 0 ? client : listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            if (client < 0) {
                client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            } else if (read(client, buf, sizeof buf) <= 0) {
                close(client);
                client = -1;
            }
        }
        if (client >= 0)
            close(client);
    }

    int listener_ = -1;
    std::string url_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

} // namespace lum::bench
