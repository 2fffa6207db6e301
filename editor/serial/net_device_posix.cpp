// A network port on POSIX sockets: raw TCP, or Telnet with the COM port
// option. The bytes are paced at the line's rate, because the server's
// serial side runs at 4800 baud: sent faster, they would only pile up in its
// buffer, and progress would run ahead of the sign.
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/net_device.h"
#include "editor/serial/net_error.h"
#include "editor/serial/telnet_com_port.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <type_traits>

namespace lum::serial {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Received data waiting to be read; more is dropped, as a full input queue
// drops it. The sign sends nothing the link reads.
constexpr std::size_t kMaxInbox = 4096;
// A small send buffer, so that a server that stops taking bytes shows as a
// held line soon, not after the whole program has gone into buffers.
constexpr int kSendBuffer = 2048;
// How far the sender may run ahead of the line before it sleeps, and how
// far ahead it wakes up again, in characters of the line (at 4800 baud
// about 290 ms and 9 ms); also how much a sender woken late may catch up.
// Counted in characters, so that a faster line (tests run them) holds as
// few bytes in the server's buffer as the sign's own. The link hands a
// network port groups of this size, so that its sender wakes once a group:
// a few wake-ups a second per port, which a thousand ports at once still
// afford.
constexpr long long kMaxLeadCharacters = 128;
constexpr long long kMinLeadCharacters = 4;
// A sender wakes on a common grid of the clock rather than at its own
// moment, so that the system wakes the senders of many ports with one timer:
// a thousand ports, each waking three times a second, would otherwise each
// take a timer interrupt of their own. A step of at most two characters
// (at 4800 baud 4 ms), so that the line, led by kMinLeadCharacters, never
// runs dry while its sender waits for the grid.
constexpr auto kWakeGrid = std::chrono::nanoseconds(4ms);
constexpr long long kWakeGridCharacters = 2;
// How late the event thread may tell that the line has gone empty. It
// wakes when the line would be free; a sender that goes on has moved that
// moment again each time, so with this slack it looks a few times a second
// rather than once each group.
constexpr auto kTxEmptySlack = 250ms;
// How often the negotiation looks again while the event thread may have
// taken the answer.
constexpr auto kNegotiationStep = 20ms;
// The shortest wait of a write for a socket that takes nothing.
constexpr auto kMinWriteSlice = 10ms;

static_assert(sizeof(sockaddr_storage) == Endpoint::kCapacity &&
              alignof(sockaddr_storage) <= alignof(Endpoint));

// Whether the connection is being made or stands.
enum class Stage { Connecting, Connected };

// The one place where the network's errno becomes what went wrong; the rest
// is said with the system's own text (NetProblem::Other).
NetProblem NetProblemOf(int error, Stage stage) {
    if (stage == Stage::Connecting) {
        switch (error) {
        case ECONNREFUSED:
            return NetProblem::Refused;
        case ETIMEDOUT:
            return NetProblem::NoAnswer;
        default:
            return NetProblem::Other;
        }
    }
    switch (error) {
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
        return NetProblem::Dropped;
    default:
        return NetProblem::Other;
    }
}

std::string LimitSeconds(std::chrono::milliseconds limit) {
    char buf[32];
    if (limit.count() % 1000 == 0)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(limit.count() / 1000));
    else
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(limit.count()) / 1000.0);
    return buf;
}

telnet::PortSettings ComPortSettings(const LineSettings& s) {
    telnet::PortSettings p;
    p.baudrate = BaudrateValue(s.baudrate);
    p.datasize = static_cast<std::uint8_t>(DatabitsValue(s.databits));
    p.parity = static_cast<std::uint8_t>(static_cast<int>(s.parity) + 1);
    p.stopsize = s.stopbits == TStopbits::sb10 ? 1 : s.stopbits == TStopbits::sb15 ? 3 : 2;
    p.control = s.flowControl == TFlowControl::fcSoftware                                      ? 2
                : s.flowControl == TFlowControl::fcCTS || s.flowControl == TFlowControl::fcDTR ? 3
                                                                                               : 1;
    return p;
}

class NetDevice : public CommDevice {
public:
    NetDevice(posix::FileDescriptor socket, posix::WakePipe wake, const PortAddress& address,
              NetOptions options)
        : socket_(std::move(socket)), fd_(socket_.get()), wake_(std::move(wake)),
          telnet_(address.kind == PortKind::Rfc2217), where_(HostAndPort(address)),
          options_(std::move(options)) {}

    void CheckCharacterDevice() override {}
    void SetTimeouts() override {}
    void SetupQueues(int, int) override {}

    void ApplySettings(const LineSettings& settings) override {
        const std::uint32_t bps =
            options_.paceBaud != 0 ? options_.paceBaud : BaudrateValue(settings.baudrate);
        characterTime_ = CharacterTime(settings, bps);
        if (telnet_)
            Negotiate(ComPortSettings(settings));
        else if (!listened_)
            ListenForAnnouncement();
        listened_ = true;
    }

    std::size_t Write(const void* buffer, std::size_t count,
                      std::chrono::milliseconds timeout) override {
        // What the server said since the last write is taken now: nothing
        // else may be reading the socket (a port whose events nobody takes
        // has no event thread), and a Telnet server's questions want answers.
        if (telnet_) {
            std::lock_guard lock(mutex_);
            Pump(Clock::now() + options_.connectLimit);
        } else {
            LookForTelnet();
        }
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        wire_.clear();
        if (telnet_)
            telnet::AppendEscaped(std::span(bytes, count), wire_);
        else
            wire_.assign(bytes, bytes + count);
        // Slices of at least a little, so that a time-out of 0 does not spin.
        const auto slice = std::max<std::chrono::milliseconds>(timeout, kMinWriteSlice);
        {
            std::lock_guard lock(sendMutex_);
            std::size_t done = Send(wire_, 0, Clock::now() + timeout);
            while (done < wire_.size()) {
                if (Clock::now() - lastTaken_.load() >= options_.stoppedLimit)
                    throw ENetError(NetProblem::StoppedTaking, where_,
                                    LimitSeconds(options_.stoppedLimit));
                // Nothing went: nothing is lost, the caller may try again.
                // Once a part went the rest must follow (half of a doubled
                // 0xFF alone would be a command to the server).
                if (done == 0)
                    return 0;
                done = Send(wire_, done, Clock::now() + slice);
            }
        }
        // The line's clock: a line that has been idle starts now; one that is
        // busy goes on from where it stands, so that the sleeps' lateness
        // never adds up, and a sender woken late catches up a little. The
        // sender may run a little ahead of the line (kMaxLeadCharacters,
        // well within any server's buffer), so that it sleeps once a group
        // rather than after each byte.
        const auto now = options_.now();
        const auto maxLead = characterTime_ * kMaxLeadCharacters;
        auto lineFree = lineFree_.load();
        if (lineFree + maxLead < now)
            lineFree = now;
        lineFree += characterTime_ * static_cast<long long>(count);
        lineFree_ = lineFree;
        if (!txPending_.exchange(true))
            Wake();
        if (lineFree - now > maxLead)
            options_.sleepUntil(OnWakeGrid(lineFree - characterTime_ * kMinLeadCharacters));
        return count;
    }

    std::size_t Read(void* buffer, std::size_t count) override {
        std::lock_guard lock(mutex_);
        // What is already here is handed out first: a handler that takes
        // the bytes one by one reads the socket only once they are gone.
        if (inbox_.size() < count)
            Pump(Clock::now() + options_.connectLimit);
        const std::size_t n = std::min(count, inbox_.size());
        std::copy_n(inbox_.begin(), n, static_cast<std::uint8_t*>(buffer));
        inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(n));
        rxSeen_ = std::min(rxSeen_, inbox_.size());
        return n;
    }

    int InQueue() override {
        std::lock_guard lock(mutex_);
        Pump(Clock::now() + options_.connectLimit);
        return static_cast<int>(inbox_.size());
    }

    void Purge(bool input, bool) override {
        if (!input)
            return;
        std::lock_guard lock(mutex_);
        inbox_.clear();
        rxSeen_ = 0;
    }

    // The control lines and break of a network port are the server's: the
    // link needs none of them.
    void Escape(TCommSignal, bool) override {}
    std::uint32_t ClearErrors() override { return 0; }

    std::uint32_t WaitEvents(std::uint32_t mask) override {
        for (;;) {
            const bool watchRx = (mask & EV_RXCHAR) != 0 && !peerClosed_;
            const bool watchTx = (mask & EV_TXEMPTY) != 0 && txPending_;
            pollfd fds[2] = {{wake_.fd(), POLLIN, 0}, {watchRx ? fd_ : -1, POLLIN, 0}};
            const int r = posix::Poll(fds, 2, watchTx ? LineTimeout() : posix::kNoTimeLimit);
            if (r < 0)
                return 0;
            if (fds[0].revents != 0) {
                wake_.Drain();
                return 0;
            }
            std::uint32_t events = 0;
            {
                std::lock_guard lock(mutex_);
                if (fds[1].revents != 0)
                    Pump(Clock::now() + options_.connectLimit);
                if ((mask & EV_RXCHAR) != 0 && inbox_.size() > rxSeen_) {
                    rxSeen_ = inbox_.size();
                    events |= EV_RXCHAR;
                }
            }
            if (watchTx && options_.now() >= lineFree_.load()) {
                txPending_ = false;
                events |= EV_TXEMPTY;
            }
            if (events != 0)
                return events;
        }
    }

    void Wake() override { wake_.Wake(); }

private:
    // The first moment of the wake-up grid at or after t.
    Clock::time_point OnWakeGrid(Clock::time_point t) const {
        const Clock::duration step =
            std::min<Clock::duration>(kWakeGrid, characterTime_ * kWakeGridCharacters);
        const auto since = t.time_since_epoch();
        if (step.count() <= 1 || since.count() < 0)
            return t;
        return Clock::time_point(since + (step - since % step) % step);
    }

    // Until the line has shifted out the last byte, and kTxEmptySlack more,
    // at least 1 ms: on the options' clock, which a test may move, so waited
    // for from now.
    std::chrono::milliseconds LineTimeout() const {
        const auto left = lineFree_.load() - options_.now() + kTxEmptySlack;
        return std::max(std::chrono::ceil<std::chrono::milliseconds>(left),
                        std::chrono::milliseconds(1));
    }

    // Sends bytes[from...] until done or the deadline; returns where it
    // stands. Every byte the socket takes notes the time.
    std::size_t Send(const std::vector<std::uint8_t>& bytes, std::size_t from,
                     Clock::time_point deadline) {
        std::size_t done = from;
        while (done < bytes.size()) {
            if (peerClosed_)
                throw ENetError(NetProblem::Dropped, where_);
            const auto n = posix::Send(fd_, bytes.data() + done, bytes.size() - done,
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                lastTaken_ = Clock::now();
                continue;
            }
            if (n < 0 && errno != EAGAIN)
                throw Failure(errno);
            pollfd p{fd_, POLLOUT, 0};
            const int r = posix::Poll(&p, 1, deadline);
            if (r == 0)
                return done;
            if (r < 0)
                throw Failure(errno);
        }
        return done;
    }

    // A raw connection before each write: takes what the server sent, and
    // stops a transfer to a server that turns out to speak Telnet, before it
    // swallows the program's 0xFF bytes.
    void LookForTelnet() {
        std::lock_guard lock(mutex_);
        Pump(Clock::now() + options_.connectLimit);
        if (spotter_.Seen())
            throw ENetError(NetProblem::SpeaksTelnet, where_);
    }

    // A raw connection before its first byte: a Telnet server announces
    // itself as it accepts a connection, a raw one says nothing, so the
    // port listens for a moment (kAnnouncementWait).
    void ListenForAnnouncement() {
        const auto deadline = Clock::now() + options_.announcementWait;
        for (;;) {
            LookForTelnet();
            if (peerClosed_)
                throw ENetError(NetProblem::Dropped, where_);
            if (Clock::now() >= deadline)
                return;
            pollfd p{fd_, POLLIN, 0};
            posix::Poll(&p, 1, deadline);
        }
    }

    // Takes what the socket holds (caller holds mutex_): data into the inbox,
    // the server's commands answered. One look reads kMaxReadPerLook at
    // most and ends at the deadline, so that a server that floods bytes
    // back never holds up a write, a deadline or the close.
    void Pump(Clock::time_point deadline) {
        std::uint8_t buf[4096];
        for (std::size_t taken = 0; taken < kMaxReadPerLook;) {
            const auto n = posix::Receive(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && NetProblemOf(errno, Stage::Connected) == NetProblem::Dropped)) {
                peerClosed_ = true;
                return;
            }
            if (n < 0)
                return;
            taken += static_cast<std::size_t>(n);
            const auto got = std::span(buf, static_cast<std::size_t>(n));
            if (!telnet_) {
                spotter_.Feed(got);
                Keep(got);
                continue;
            }
            received_.clear();
            commands_.clear();
            parser_.Feed(got, received_, commands_);
            Keep(received_);
            for (const telnet::Command& c : commands_) {
                const std::vector<std::uint8_t> answer = client_.Handle(c);
                if (answer.empty())
                    continue;
                std::lock_guard lock(sendMutex_);
                // Pump runs on the event thread too, where nothing may be
                // raised: a failed answer leaves the connection marked
                // closed, and the next write reports it.
                try {
                    Send(answer, 0, deadline);
                } catch (const ENetError&) {
                    peerClosed_ = true;
                }
            }
            if (Clock::now() >= deadline)
                return;
        }
    }

    void Keep(std::span<const std::uint8_t> data) {
        const std::size_t room = kMaxInbox - std::min(kMaxInbox, inbox_.size());
        inbox_.insert(inbox_.end(), data.begin(), data.begin() + std::min(room, data.size()));
    }

    void Negotiate(const telnet::PortSettings& wanted) {
        const auto deadline = Clock::now() + options_.connectLimit;
        {
            std::lock_guard lock(mutex_);
            const std::vector<std::uint8_t> first = client_.Start(wanted);
            std::lock_guard sendLock(sendMutex_);
            if (Send(first, 0, deadline) < first.size())
                throw ENetError(NetProblem::NoAnswer, where_, LimitSeconds(options_.connectLimit));
        }
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                Pump(deadline);
                switch (client_.GetState()) {
                case telnet::ComPortClient::State::Ready:
                    return;
                case telnet::ComPortClient::State::Refused:
                    throw ENetError(NetProblem::OptionRefused, where_);
                case telnet::ComPortClient::State::Mismatch:
                    throw ENetError(NetProblem::SettingRefused, where_, client_.Mismatch());
                case telnet::ComPortClient::State::Negotiating:
                    break;
                }
                if (peerClosed_)
                    throw ENetError(NetProblem::Dropped, where_);
            }
            const auto now = Clock::now();
            if (now >= deadline)
                throw ENetError(NetProblem::NoAnswer, where_, LimitSeconds(options_.connectLimit));
            pollfd p{fd_, POLLIN, 0};
            posix::Poll(&p, 1, std::min<Clock::time_point>(now + kNegotiationStep, deadline));
        }
    }

    // A failed call on the standing connection, as the error it raises; a
    // connection that went stays marked closed.
    ENetError Failure(int error) {
        const NetProblem problem = NetProblemOf(error, Stage::Connected);
        if (problem == NetProblem::Dropped) {
            peerClosed_ = true;
            return ENetError(problem, where_);
        }
        return ENetError(problem, where_, SystemErrorText(error));
    }

    const posix::FileDescriptor socket_;
    const int fd_; // socket_'s, for the many calls that name it
    posix::WakePipe wake_;
    const bool telnet_;
    const std::string where_;
    const NetOptions options_;

    // The writer's own.
    std::chrono::nanoseconds characterTime_{1};
    std::vector<std::uint8_t> wire_;
    bool listened_ = false; // for a Telnet server's announcement

    // Shared by the writer and the event thread.
    std::atomic<bool> peerClosed_{false};
    std::atomic<bool> txPending_{false};
    std::atomic<Clock::time_point> lineFree_{Clock::time_point{}};

    std::mutex sendMutex_; // one sender at a time, so no answer splits a doubled 0xFF
    // When the socket last took a byte: connecting counts as one.
    std::atomic<Clock::time_point> lastTaken_{Clock::now()};

    std::mutex mutex_; // what is received
    std::vector<std::uint8_t> inbox_;
    std::size_t rxSeen_ = 0;
    telnet::Parser parser_;
    telnet::ComPortClient client_;
    telnet::NegotiationSpotter spotter_; // a raw connection's
    std::vector<std::uint8_t> received_;
    std::vector<telnet::Command> commands_;
};

// The name lookup on a thread of its own, waited for until the deadline:
// the system's lookup cannot be interrupted, and a resolver that does not
// answer must not hold the port past its limit. A lookup that outlasts the
// deadline ends by itself and drops its answer. So this thread alone is
// detached rather than a lum::worker::Worker: a worker's owner joins it, and
// the join would wait for the very lookup the deadline is there to cut short.
// It owns copies of what it needs and shares only the answer's slot.
std::optional<Resolution> ResolveBy(const NetOptions::Resolver& resolve, const std::string& host,
                                    std::uint16_t port, Clock::time_point deadline) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Resolution> answer;
    };
    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, resolve, host, port] {
        // Nothing may leave a detached thread: a lookup that throws (out of
        // memory) is a failed lookup, never the end of the program.
        Resolution r;
        try {
            r = resolve(host, port);
        } catch (...) {
            r = Resolution{{}, EAI_MEMORY};
        }
        std::lock_guard lock(lookup->mutex);
        lookup->answer = std::move(r);
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    lookup->done.wait_until(lock, deadline, [&] { return lookup->answer.has_value(); });
    return lookup->answer;
}

// A numeric address given to the system's lookup: getaddrinfo answers it
// at once without asking anyone, so it needs no thread of its own (a
// service opening a thousand ports at once would start a thousand).
bool NeedsNoLookup(const NetOptions& options, const std::string& host) {
    using Lookup = Resolution (*)(const std::string&, std::uint16_t);
    const Lookup* lookup = options.resolve.target<Lookup>();
    if (options.resolve && (lookup == nullptr || *lookup != &SystemResolve))
        return false;
    in6_addr v6{};
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

// Sleeps until the moment itself rather than for the time left, so that
// the senders waiting for one moment of the wake-up grid all share the
// system's one timer. The steady clock is CLOCK_MONOTONIC.
void SleepUntil(Clock::time_point t) {
    static_assert(std::is_same_v<Clock::duration, std::chrono::nanoseconds>);
    const auto since = t.time_since_epoch();
    if (since.count() < 0)
        return;
    timespec at{};
    at.tv_sec = static_cast<time_t>(since.count() / 1'000'000'000);
    at.tv_nsec = static_cast<long>(since.count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

} // namespace

Resolution SystemResolve(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // No AI_ADDRCONFIG: it would refuse "::1" on a machine whose only IPv6
    // address is the loopback one. An address the machine cannot reach
    // fails its connect, and the next one is tried.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    Resolution r;
    r.error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        Endpoint e;
        e.length = std::min<std::size_t>(a->ai_addrlen, e.address.size());
        std::memcpy(e.address.data(), a->ai_addr, e.length);
        r.endpoints.push_back(e);
    }
    if (list != nullptr)
        freeaddrinfo(list);
    return r;
}

NetOptions DefaultNetOptions() {
    NetOptions o;
    o.resolve = SystemResolve;
    o.now = [] { return Clock::now(); };
    o.sleepUntil = SleepUntil;
    if (const char* pace = std::getenv("LUMCRAFT8_NET_PACE")) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(pace, &end, 10);
        if (end != pace && *end == '\0' && v > 0 && v <= 100000000)
            o.paceBaud = static_cast<std::uint32_t>(v);
    }
    return o;
}

std::unique_ptr<CommDevice> OpenNetDevice(const PortAddress& address, const NetOptions& options) {
    const std::string where = HostAndPort(address);
    const auto deadline = Clock::now() + options.connectLimit;
    const std::optional<Resolution> answer =
        NeedsNoLookup(options, address.host)
            ? SystemResolve(address.host, address.port)
            : ResolveBy(options.resolve ? options.resolve : SystemResolve, address.host,
                        address.port, deadline);
    if (!answer)
        throw ENetError(NetProblem::LookupTimedOut, address.host,
                        LimitSeconds(options.connectLimit));
    const Resolution& found = *answer;
    if (found.error == EAI_NONAME || found.error == EAI_FAIL ||
        (found.error == 0 && found.endpoints.empty()))
        throw ENetError(NetProblem::NoSuchHost, address.host);
    if (found.error != 0)
        throw ENetError(NetProblem::Other, where, gai_strerror(found.error));

    posix::FileDescriptor fd;
    bool refused = false;
    bool timedOut = false;
    int lastError = 0;
    for (const Endpoint& e : found.endpoints) {
        sockaddr_storage address{};
        std::memcpy(&address, e.address.data(), std::min(e.length, sizeof address));
        fd.reset(socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd) {
            lastError = errno;
            continue;
        }
        setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
        int error = 0;
        if (posix::Connect(fd.get(), reinterpret_cast<const sockaddr*>(&address),
                           static_cast<socklen_t>(e.length)) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd.get(), POLLOUT, 0};
                const int r = posix::Poll(&p, 1, deadline);
                if (r == 0)
                    timedOut = true;
                else
                    error = r < 0 ? errno : posix::ConnectError(fd.get());
            }
        }
        if (!timedOut && error == 0)
            break;
        fd.reset();
        if (timedOut)
            break;
        refused = refused || NetProblemOf(error, Stage::Connecting) == NetProblem::Refused;
        lastError = error;
    }
    if (!fd) {
        if (timedOut || NetProblemOf(lastError, Stage::Connecting) == NetProblem::NoAnswer)
            throw ENetError(NetProblem::NoAnswer, where, LimitSeconds(options.connectLimit));
        if (refused)
            throw ENetError(NetProblem::Refused, where);
        throw ENetError(NetProblem::Other, where, SystemErrorText(lastError));
    }
    const int on = 1;
    setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::optional<posix::WakePipe> wake;
    try {
        wake.emplace();
    } catch (const std::system_error& e) {
        RaiseSystemError(e.code().value(), "CreateFile");
    }
    NetOptions own = options;
    if (!own.now)
        own.now = [] { return Clock::now(); };
    if (!own.sleepUntil)
        own.sleepUntil = SleepUntil;
    return std::make_unique<NetDevice>(std::move(fd), std::move(*wake), address, std::move(own));
}

} // namespace lum::serial
