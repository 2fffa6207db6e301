/*
 * Plays the sign's end of a serial line on a pseudo-terminal, or passes the work to
 * ListenOnNetwork when --listen is given. Options and the storage folder are checked before any
 * device or socket is opened, so a bad call fails without printing an address. After that a single
 * loop polls the terminal's master end and a wake pipe, feeds the bytes to a SignSession and tells
 * it when the line falls silent. The signal handler shares nothing with that loop but the wake
 * pipe, whose descriptor is polled beside the data.
 */
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"
#include "editor/serial/net_error.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/sign_session.h"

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
namespace fs = std::filesystem;

namespace posix = lum::posix;

// Set before the handler is installed, and never unset: the handler may
// run until the program ends.
posix::WakePipe* stopWake = nullptr;

extern "C" void OnStop(int) {
    stopWake->Wake();
}

// Tries the folder before any uploader is told the sign listens: empty when
// a file can be made there, else the system's words.
std::string CannotStoreIn(const fs::path& dir) {
    // mkstemp overwrites the six X's in place, so the pattern has to be a writable string;
    // afterwards it holds the name to unlink.
    std::string pattern = (dir / ".lumtool-sign-XXXXXX").string();
    const posix::FileDescriptor fd(mkstemp(pattern.data()));
    if (!fd)
        return std::strerror(errno);
    // Removed while still open: the name goes at once, and the file itself goes when fd closes on
    // return.
    unlink(pattern.c_str());
    return {};
}

// An uploader that was killed never cleared the exclusive use it set on the
// port, which would keep every later uploader out; the sign's side clears it
// once a transfer is over.
void ReleasePort(int device) {
    // TIOCNXCL undoes TIOCEXCL. It acts on the terminal rather than on one descriptor, so issuing
    // it on the sign's own device end also lifts a mark set through another one.
    ioctl(device, TIOCNXCL);
}

// Lets bytes pass unchanged. Without raw mode the terminal would echo data back to the sender,
// turn 0x0D into 0x0A, hold input until a line end and take 0x03 for Ctrl+C.
void MakeRaw(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B4800);
    cfsetospeed(&t, B4800);
    // cfmakeraw has already set 8 data bits and no parity; CSTOPB adds the second stop bit, which
    // makes 8N2. CLOCAL ignores the modem control lines.
    t.c_cflag |= CSTOPB | CLOCAL;
    tcsetattr(fd, TCSANOW, &t);
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--dir", "--count", "--listen"}, {"--rfc2217"});
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    if (a.flag("--rfc2217") && !a.value("--listen"))
        throw UsageError("--rfc2217 goes with --listen");
    // Parsed here only so that a malformed address becomes a usage error; the result is dropped,
    // and ListenOnNetwork parses the text again.
    if (const auto listen = a.value("--listen")) {
        try {
            ListenAddress(*listen);
        } catch (const lum::serial::ENetError& e) {
            throw UsageError(e.what());
        }
    }
    const fs::path dir = a.value("--dir").value_or(".");
    // 0 stands for no limit, and the accepted range starts at 1, so it arises only when --count is
    // left out.
    const long long count =
        a.value("--count") ? parseInteger("--count", *a.value("--count"), 1, 1000000) : 0;
    if (!fs::is_directory(dir))
        throw std::runtime_error(dir.string() + ": no such folder");
    if (const std::string why = CannotStoreIn(dir); !why.empty()) {
        std::cerr << "lumtool sign: " << dir.string() << ": cannot store programs there: " << why
                  << "\n";
        return kExitUsage;
    }
    // Static because the handlers stay installed after run returns, and they still reach the pipe
    // through stopWake.
    static posix::WakePipe stop;
    stopWake = &stop;
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    SignSession session(dir, count);
    // Blocks until the session is done or the wake pipe turns readable, and ends the session
    // itself, so the terminal code below is skipped entirely.
    if (const auto listen = a.value("--listen")) {
        ListenOnNetwork(*listen, a.flag("--rfc2217"), session, stop.fd());
        return kExitOk;
    }

    int masterFd = -1;
    int deviceFd = -1;
    char name[256] = {};
    if (openpty(&masterFd, &deviceFd, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("cannot make a pseudo-terminal: ") +
                                 std::strerror(errno));
    // Owned from here on, so both ends are closed on each way out, the exceptions below included.
    const posix::FileDescriptor masterEnd(masterFd);
    const posix::FileDescriptor deviceEnd(deviceFd);
    const int master = masterEnd.get();
    const int device = deviceEnd.get();
    fcntl(master, F_SETFD, FD_CLOEXEC);
    // The session calls this before it prints a transfer's summary line, so a script that waits
    // for that line can open the port again immediately. The descriptor is captured by value.
    session.SetOnEnded([device] { ReleasePort(device); });
    fcntl(device, F_SETFD, FD_CLOEXEC);
    // The device end stays open here too, so that the sign keeps listening
    // between two programs connecting to it.
    MakeRaw(master);
    MakeRaw(device);

    // The path goes to stdout alone on its line, and endl flushes it, so a script reading through
    // a pipe gets it at once. The wording for people goes to stderr.
    std::cout << name << std::endl;
    std::cerr << "lumtool sign: listening on " << name << " (Ctrl+C ends)\n";

    std::uint8_t buf[4096];
    while (!session.Done()) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
        // A time limit applies only while a transfer is under way, and it starts afresh after each
        // read: a transfer arriving in many pieces ends 1500 ms after its last piece, however long
        // it took in all. An idle sign waits without limit.
        const int r = posix::Poll(fds, 2,
                                  session.Busy() ? std::chrono::milliseconds(kEndOfDataPause)
                                                 : posix::kNoTimeLimit);
        if (r < 0)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        // Looked at before the data, so a steady stream of bytes cannot delay a stop.
        if (fds[1].revents != 0)
            break;
        if (r == 0) {
            session.Pause();
            // Pause runs the callback only if the receiver hands back a transfer; this call frees
            // the port in the other case too.
            ReleasePort(device);
            continue;
        }
        const auto n = posix::Read(master, buf, sizeof buf);
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0)
            throw std::runtime_error(std::string(name) + ": " + std::strerror(errno));
        // The result is ignored on purpose of the loop: when too much arrives, Feed has already
        // ended the transfer and skipped the rest of this buffer, and a terminal has no client to
        // drop, so the sign listens on.
        session.Feed(std::span(buf, static_cast<std::size_t>(n)));
        if (session.TakeEnded())
            ReleasePort(device);
    }
    // Reports a transfer cut off by the stop as such, without counting it. When the loop ended by
    // count, nothing is usually under way and this prints nothing.
    session.Pause(true);
    return kExitOk;
}

const CommandRegistrar reg{
    {"sign", "a virtual sign on a pseudo-terminal",
     "usage: lumtool sign [--dir DIR] [--count N] [--listen HOST:PORT [--rfc2217]]\n\n"
     "Plays the sign at the far end of a serial line: prints the device path\n"
     "to give as --port, then one line per transfer received. A program is\n"
     "stored as DIR/cmpres8.dat (default: the current folder), so that lumsim8\n"
     "in DIR plays what the sign got; a program cut off before its end is\n"
     "stored as DIR/cmpres8.partial.dat and leaves cmpres8.dat as it was. A\n"
     "symbolic link at either name is never followed: the program is then not\n"
     "stored, and its line says so. A clock transfer is shown as a date and\n"
     "time. Runs until Ctrl+C (or SIGTERM), or until N transfers have arrived.\n\n"
     "With --listen the sign waits on a TCP port instead, as a serial device\n"
     "server does, and prints the address to give as --port\n"
     "(socket://HOST:PORT, or rfc2217://HOST:PORT with --rfc2217). HOST is\n"
     "127.0.0.1 when left out (\":7000\"); port 0 takes a free one. One client\n"
     "at a time: another that connects meanwhile is closed at once. A client\n"
     "silent for 10 s, sending more than any transfer holds, or sending a\n"
     "transfer far slower than the line (still running after twice its time\n"
     "on the line and 10 s more), is dropped. With --rfc2217 the sign speaks\n"
     "the server's side of RFC 2217 and warns when a client asks for other\n"
     "settings than 4800 baud 8N2 without handshake.\n",
     run}};

} // namespace
