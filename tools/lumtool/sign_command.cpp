#include "command.h"
#include "common/fileio/replace_file.h"
#include "editor/link/clock_record.h"
#include "editor/link/link_protocol.h"
#include "editor/link/sign_receiver.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace lum::tool;
using namespace std::chrono_literals;
namespace link = lum::link;
namespace fs = std::filesystem;
namespace fileio = lum::fileio;

// A transfer whose data stops for this long has ended.
constexpr std::chrono::milliseconds END_OF_DATA_PAUSE = 1500ms;

int stopPipe[2] = {-1, -1};

extern "C" void OnStop(int) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(stopPipe[1], &b, 1);
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", b);
        out += buf;
    }
    return out;
}

// Replaced whole, so that an emulator reading the folder never sees half a
// program.
void Store(const fs::path& target, const std::vector<std::uint8_t>& data) {
    try {
        fileio::replaceFile(
            target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } catch (const std::system_error& e) {
        throw std::runtime_error(target.string() + ": cannot store: " + e.what());
    }
}

// Why a transfer ended without its structure's end.
enum class CutBy { Pause, Stop };

// One summary line per transfer; returns whether it counts as a transfer.
// Only a complete program replaces cmpres8.dat: a cut-off one is kept
// beside it, so the sign goes on with its last complete program as a real
// one would.
bool Report(const link::ReceivedTransfer& t, const fs::path& dir, CutBy cut = CutBy::Pause) {
    using Kind = link::ReceivedTransfer::Kind;
    const std::string preamble = std::to_string(t.preamble) + " x ";
    switch (t.kind) {
    case Kind::Stray:
        std::cout << "ignored " << t.data.size() << " bytes outside a transfer\n";
        return false;
    case Kind::Program: {
        std::cout << "program: " << preamble << "0x41, " << t.data.size() << " bytes";
        if (t.complete) {
            const fs::path target = dir / "cmpres8.dat";
            Store(target, t.data);
            std::cout << ", stored in " << target.string() << "\n";
            return true;
        }
        std::cout << ", incomplete ("
                  << (cut == CutBy::Pause ? "the data stopped" : "the sign was stopped")
                  << " before the program's end)";
        if (!t.data.empty()) {
            const fs::path partial = dir / "cmpres8.partial.dat";
            Store(partial, t.data);
            std::cout << ": stored in " << partial.string();
        }
        std::cout << "; " << (dir / "cmpres8.dat").string() << " keeps the last complete program\n";
        return true;
    }
    case Kind::Clock:
        std::cout << "clock: " << preamble << "0x64, ";
        if (t.complete) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 2000 + t.data[0],
                          t.data[1], t.data[2], t.data[3], t.data[4], t.data[5]);
            std::cout << buf << " (" << Hex(t.data) << ")\n";
        } else {
            std::cout << "only " << t.data.size() << " of 6 bytes (" << Hex(t.data) << ")\n";
        }
        return true;
    }
    return false;
}

// Tries the folder before any uploader is told the sign listens: empty when
// a file can be made there, else the system's words.
std::string CannotStoreIn(const fs::path& dir) {
    std::string pattern = (dir / ".lumtool-sign-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    unlink(pattern.c_str());
    return {};
}

// An uploader that was killed never cleared the exclusive use it set on the
// port, which would keep every later uploader out; the sign's side clears it
// once a transfer is over.
void ReleasePort(int device) {
    ioctl(device, TIOCNXCL);
}

void MakeRaw(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B4800);
    cfsetospeed(&t, B4800);
    t.c_cflag |= CSTOPB | CLOCAL;
    tcsetattr(fd, TCSANOW, &t);
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--dir", "--count"});
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const fs::path dir = a.value("--dir").value_or(".");
    const long long count =
        a.value("--count") ? parseInteger("--count", *a.value("--count"), 1, 1000000) : 0;
    if (!fs::is_directory(dir))
        throw std::runtime_error(dir.string() + ": no such folder");
    if (const std::string why = CannotStoreIn(dir); !why.empty()) {
        std::cerr << "lumtool sign: " << dir.string() << ": cannot store programs there: " << why
                  << "\n";
        return EXIT_USAGE;
    }

    int master = -1;
    int device = -1;
    char name[256] = {};
    if (openpty(&master, &device, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("cannot make a pseudo-terminal: ") +
                                 std::strerror(errno));
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(device, F_SETFD, FD_CLOEXEC);
    // The device end stays open here too, so that the sign keeps listening
    // between two programs connecting to it.
    MakeRaw(master);
    MakeRaw(device);
    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::cout << name << std::endl;
    std::cerr << "lumtool sign: listening on " << name << " (Ctrl+C ends)\n";

    link::SignReceiver receiver;
    long long transfers = 0;
    std::uint8_t buf[4096];
    while (count == 0 || transfers < count) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        const int timeout = receiver.Busy() ? static_cast<int>(END_OF_DATA_PAUSE.count()) : -1;
        const int r = poll(fds, 2, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        if (fds[1].revents != 0)
            break;
        if (r == 0) {
            if (auto t = receiver.Pause())
                transfers += Report(*t, dir) ? 1 : 0;
            ReleasePort(device);
            std::cout.flush();
            continue;
        }
        const ssize_t n = read(master, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            throw std::runtime_error(std::string(name) + ": " + std::strerror(errno));
        for (ssize_t i = 0; i < n && (count == 0 || transfers < count); ++i) {
            if (auto t = receiver.Feed(buf[i])) {
                transfers += Report(*t, dir) ? 1 : 0;
                ReleasePort(device);
            }
        }
        std::cout.flush();
    }
    if (auto t = receiver.Pause())
        Report(*t, dir, CutBy::Stop);
    std::cout.flush();
    close(master);
    close(device);
    return EXIT_OK;
}

const CommandRegistrar reg{
    {"sign", "a virtual sign on a pseudo-terminal",
     "usage: lumtool sign [--dir DIR] [--count N]\n\n"
     "Plays the sign at the far end of a serial line: prints the device path\n"
     "to give as --port, then one line per transfer received. A program is\n"
     "stored as DIR/cmpres8.dat (default: the current folder), so that lumsim8\n"
     "in DIR plays what the sign got; a program cut off before its end is\n"
     "stored as DIR/cmpres8.partial.dat and leaves cmpres8.dat as it was. A\n"
     "clock transfer is shown as a date and time. Runs until Ctrl+C (or\n"
     "SIGTERM), or until N transfers have arrived.\n",
     run}};

} // namespace
