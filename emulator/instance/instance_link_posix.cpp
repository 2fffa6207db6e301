/*
 * Works out a per-user socket path and passes one request line over it to the running emulator.
 * The path depends only on the user, the environment and the caption, so separate processes reach
 * the same one without exchanging anything. sendRequest makes a fresh connection for each request,
 * while StartLock locks a file beside the socket and never touches the socket itself.
 */
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "emulator/instance/instance_link.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lum::instance {
namespace {

// Reads errno, so call it straight after the failing call, before another can overwrite it.
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A folder is private when it is a real folder (not a link) that we own and
// nobody else may enter or change.
bool isPrivateFolder(const std::filesystem::path& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::filesystem::path privateFolder() {
    // An unset, empty, relative or non-private runtime folder is no error; the /tmp folder is used
    // instead.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        const std::filesystem::path dir{runtime};
        if (dir.is_absolute() && isPrivateFolder(dir))
            return dir;
    }
    const std::filesystem::path dir =
        std::filesystem::path{"/tmp"} / ("lumsim8-" + std::to_string(::geteuid()));
    // A folder left from an earlier run gives EEXIST, which is accepted here because the check
    // below still judges its owner and mode.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw LinkError(systemError("cannot create", dir));
    if (!isPrivateFolder(dir))
        throw LinkError("cannot use " + dir.string() +
                        ": it is not a folder that only this user may enter");
    return dir;
}

std::string nameOf(std::string_view caption) {
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a: stable across builds and platforms
    // Unsigned, so that the UTF-8 bytes above 0x7F are not sign-extended into the upper bits of
    // the hash.
    for (unsigned char c : caption) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string{"lumsim8-"} + buf;
}

} // namespace

std::string_view requestText(Request request) {
    return request == Request::Raise ? "raise" : "close";
}

std::filesystem::path socketPath(std::string_view caption) {
    return privateFolder() / nameOf(caption);
}

SendResult sendRequest(Request request, std::chrono::milliseconds timeout) {
    const std::filesystem::path path = socketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A length equal to the array is refused too, as the copy below includes the terminating zero.
    if (path.native().size() >= sizeof addr.sun_path)
        throw LinkError("socket path too long: " + path.string());
    std::memcpy(addr.sun_path, path.c_str(), path.native().size() + 1);

    const posix::FileDescriptor fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (!fd)
        throw LinkError(systemError("cannot make a socket for", path));
    if (posix::Connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // Either no socket file exists, or one is left with nobody listening.
        if (errno == ENOENT || errno == ECONNREFUSED)
            return SendResult::NotRunning;
        throw LinkError(systemError("cannot connect to", path));
    }
    const std::string line = std::string{requestText(request)} + '\n';
    if (posix::Send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) !=
        static_cast<std::ptrdiff_t>(line.size()))
        return SendResult::NoAnswer;

    // The emulator answers "ok" once it has taken the request.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string answer;
    // The deadline is fixed once, so an answer arriving in pieces gets no extra time.
    while (answer.find('\n') == std::string::npos) {
        pollfd p{fd.get(), POLLIN, 0};
        if (posix::Poll(&p, 1, deadline) <= 0)
            return SendResult::NoAnswer;
        char buf[16];
        const auto n = posix::Receive(fd.get(), buf, sizeof buf, 0);
        if (n <= 0)
            return SendResult::NoAnswer;
        answer.append(buf, static_cast<std::size_t>(n));
    }
    return answer.rfind("ok\n", 0) == 0 ? SendResult::Done : SendResult::NoAnswer;
}

StartLock::StartLock(const std::filesystem::path& socket) {
    const std::filesystem::path lockPath = socket.string() + ".lock";
    posix::FileDescriptor fd =
        posix::Open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (!fd)
        throw LinkError(systemError("cannot open", lockPath));
    // Without LOCK_NB this blocks until the other holder lets go, so a second starter continues
    // only after the first has decided.
    if (posix::Flock(fd.get(), LOCK_EX) != 0)
        throw LinkError(systemError("cannot lock", lockPath));
    fd_ = std::move(fd);
}

} // namespace lum::instance
