#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// Debian's mosquitto broker as a process of the test, on a loopback port of
// its own, with a configuration of its own and no persistence: what it
// retains dies with it, as a restarted broker's does.
namespace lum::test {

class MosquittoBroker {
public:
    static constexpr const char* kProgram = "/usr/sbin/mosquitto";
    // Whether the broker and mosquitto_passwd are installed.
    static bool Available();

    struct Login {
        std::string user;
        std::string password;
    };
    // Picks a free port, writes the configuration (only `login` may connect
    // when given) and starts the broker; returns once it takes connections.
    MosquittoBroker(const std::filesystem::path& folder, std::optional<Login> login = {});
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    int port() const { return port_; }
    std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }

    // Kills the broker at once, as a crash or a power cut would.
    void Kill();
    // Starts it again on the same port; returns once it takes connections.
    void Start();

private:
    std::filesystem::path config_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace lum::test
