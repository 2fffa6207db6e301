/*
 * Runs mosquitto as a child process and ties its life to the object. The constructor writes the
 * password file if a login is given, then a configuration with a fresh port, and calls Start,
 * trying again with another port on failure. Start spawns the process and polls until the port
 * answers or the process has ended. Kill ends it and reaps it, and port and configuration stay for
 * the next Start. pid_ is -1 whenever there is no child to signal.
 */
#include "tests/service_mqtt/mosquitto_broker.h"

#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lum::test {

namespace {

constexpr const char* kPasswd = "/usr/bin/mosquitto_passwd";

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port the system gives out now; the broker binds it a moment later.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 makes the system choose a free port, and getsockname then reads which one
    // it was.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    ::close(fd);
    return ntohs(address.sin_port);
}

// A completed TCP connect is proof enough of a listener; no MQTT is spoken, and the socket is
// closed at once.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by a null pointer. The other pointers borrow the
    // strings in `args`, which outlive the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a full path. It returns the error
    // number itself instead of setting errno.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    // A signal can interrupt waitpid before the child has ended; only then is the call repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool MosquittoBroker::Available() {
    return ::access(kProgram, X_OK) == 0 && ::access(kPasswd, X_OK) == 0;
}

MosquittoBroker::MosquittoBroker(const std::filesystem::path& folder, std::optional<Login> login)
    : config_(folder / "mosquitto.conf") {
    // A broker started by root changes to the user "mosquitto", who may not
    // read the test's folder: it stays the user the test runs as.
    const passwd* user = ::getpwuid(::geteuid());
    std::string settings = "persistence false\nlog_dest none\n";
    if (user && user->pw_name)
        settings += "user " + std::string(user->pw_name) + "\n";
    if (login) {
        const auto passwords = folder / "passwords";
        // -c creates the file and -b takes the password from the command line, so nothing is
        // prompted for. The wait makes sure the file is complete before a broker reads it.
        const int status =
            WaitFor(Spawn({kPasswd, "-c", "-b", passwords.string(), login->user, login->password}));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("mosquitto_passwd failed");
        settings += "allow_anonymous false\npassword_file " + passwords.string() + "\n";
    } else {
        settings += "allow_anonymous true\n";
    }
    // Another test may take the free port before the broker binds it: then
    // the broker ends at once, and another port is tried.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        port_ = FreePort();
        // The port is part of the configuration, so every attempt writes the file anew. Failures 1
        // to 4 lead to another port; the fifth is passed on to the caller.
        writeFile(config_, "listener " + std::to_string(port_) + " 127.0.0.1\n" + settings);
        try {
            Start();
            return;
        } catch (const std::runtime_error&) {
            if (attempt == kAttempts)
                throw;
        }
    }
}

MosquittoBroker::~MosquittoBroker() {
    Kill();
}

void MosquittoBroker::Start() {
    pid_ = Spawn({kProgram, "-c", config_.string()});
    bool ended = false;
    const bool up = WaitUntil(
        [&] {
            int status = 0;
            // With WNOHANG, waitpid gives 0 while the broker runs and its pid once it has ended.
            // The check comes before Accepts, so that another process listening on the port is not
            // taken for a broker that has already quit.
            ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
            return ended || Accepts(port_);
        },
        [] {});
    // The waitpid above has already reaped the process, and the system may reuse its number: Kill
    // must not signal it.
    if (ended)
        pid_ = -1;
    if (!up || ended)
        throw std::runtime_error("mosquitto did not take connections on port " +
                                 std::to_string(port_));
}

void MosquittoBroker::Kill() {
    // Makes a second Kill harmless, such as the destructor's after a test has killed the broker
    // itself.
    if (pid_ < 0)
        return;
    ::kill(pid_, SIGKILL);
    // SIGKILL only asks for the end. Waiting for it means the old process has let go of the port
    // before Start wants it again.
    WaitFor(pid_);
    pid_ = -1;
}

} // namespace lum::test
