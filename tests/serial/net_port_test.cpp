#include "editor/serial/comm.h"
#include "editor/serial/net_error.h"
#include "editor/serial/telnet_com_port.h"
#include "tests/support/named_case.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wait_until.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace lum::serial;
using namespace std::chrono_literals;
using lum::test::LoopbackListener;
using lum::test::Named;

namespace {

using Bytes = std::vector<std::uint8_t>;

using FakeResolver = lum::test::LoopbackResolver;

NetOptions TestOptions(FakeResolver resolver = {}) {
    NetOptions o;
    o.resolve = resolver;
    // A hundred times the line: the pacing has its own test.
    o.paceBaud = 480000;
    return o;
}

// The link's settings, as the link protocol sets them.
void SetUpLink(TComm& comm, const std::string& port, NetOptions options) {
    // The port must be closed here, as its name cannot be changed while it is open. These settings
    // are the 4800 baud 8N2 without handshake that the tests below expect on the wire and in
    // messages.
    comm.SetDeviceName(port);
    comm.SetBaudrate(TBaudrate::br4800);
    comm.SetDatabits(TDatabits::da8);
    comm.SetParity(TParity::paNone);
    comm.SetStopbits(TStopbits::sb20);
    comm.SetFlowControl(TFlowControl::fcNone);
    comm.SetDontSynchronize(true);
    comm.SetNetOptions(std::move(options));
}

// Catches network errors alone; another exception fails the test. The fixed text at the end makes
// an unexpected success show in the comparison.
std::string OpenError(TComm& comm) {
    try {
        comm.Open();
    } catch (const ENetError& e) {
        return e.what();
    }
    return "(opened)";
}

// A serial device server in RFC 2217 mode, as far as a test needs one:
// records every byte it receives and answers the settings.
class ComPortStub {
public:
    // Agree repeats each setting back, Answer9600 does so with another baud rate, RefuseOption
    // turns the option down, and Silent sends nothing of its own accord. All of them record what
    // arrives.
    enum class Policy { Agree, RefuseOption, Answer9600, Silent };

    explicit ComPortStub(Policy policy) : policy_(policy) {
        // Started in the body, when every member the thread uses has been made.
        thread_ = std::thread([this] { Run(); });
    }
    ~ComPortStub() {
        // The thread looks at the flag between polls, so it ends within about 20 ms once a port
        // has connected; without one, it first waits out the 5 s of Accept.
        stop_ = true;
        thread_.join();
    }

    std::string Url(const std::string& scheme = "rfc2217") const { return listener_.Url(scheme); }
    std::string Where() const { return listener_.Where(); }

    // Everything received, once `n` bytes came or the time is up.
    Bytes Received(std::size_t n) {
        // Also ends when the port disconnects, since nothing more can come then. With n = 0 it
        // returns at once with what is there.
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return raw_.size() >= n || closed_; });
        return raw_;
    }
    // Sends bytes to the port, as the server would on its own.
    void Tell(const Bytes& bytes) {
        // Just queues the bytes. The server's thread sends them on its next turn, so one thread
        // does all the writing to the socket.
        std::lock_guard lock(mutex_);
        told_.insert(told_.end(), bytes.begin(), bytes.end());
    }
    // The data bytes among them.
    Bytes Data() {
        // No transfer reaches SIZE_MAX bytes, so this waits for the port to disconnect, or for 5
        // s. It must come before the lock below, as Received takes the same mutex.
        Received(SIZE_MAX);
        std::lock_guard lock(mutex_);
        return data_;
    }

private:
    void Run() {
        const int fd = listener_.Accept(5s);
        if (fd < 0)
            return;
        if (policy_ != Policy::Silent) {
            // Agree and Answer9600 both ask for the option; they differ later, in their answer to
            // the baud rate.
            const std::uint8_t verb = policy_ == Policy::RefuseOption ? telnet::DONT : telnet::DO;
            const Bytes ask{telnet::IAC, verb, telnet::COM_PORT_OPTION};
            send(fd, ask.data(), ask.size(), MSG_NOSIGNAL);
        }
        telnet::Parser parser;
        while (!stop_) {
            {
                // The lock is held for this block and not during the poll, so that a test can
                // queue or read bytes meanwhile.
                std::lock_guard lock(mutex_);
                if (!told_.empty())
                    send(fd, told_.data(), told_.size(), MSG_NOSIGNAL);
                told_.clear();
            }
            pollfd p{fd, POLLIN, 0};
            // The 20 ms bound how long a stop or queued bytes wait when the port sends nothing.
            if (poll(&p, 1, 20) <= 0)
                continue;
            std::uint8_t buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            std::lock_guard lock(mutex_);
            // 0 means the port has closed the connection and a negative result an error. Either
            // way the waiting tests are woken, since no more bytes will come.
            if (n <= 0) {
                closed_ = true;
                arrived_.notify_all();
                break;
            }
            raw_.insert(raw_.end(), buf, buf + n);
            std::vector<telnet::Command> commands;
            // One parser serves the whole connection, as a command may be cut in two between
            // reads. Data bytes go to data_ and commands to the list.
            parser.Feed(std::span(buf, static_cast<std::size_t>(n)), data_, commands);
            for (const telnet::Command& c : commands)
                Answer(fd, c);
            arrived_.notify_all();
        }
        close(fd);
    }

    void Answer(int fd, const telnet::Command& c) {
        if (c.verb != telnet::SB || (policy_ != Policy::Agree && policy_ != Policy::Answer9600))
            return;
        // The first payload byte names the setting and the rest is its value. For a baud rate of
        // 4800 the value is 0, 0, 0x12, 0xC0, which Agree sends back unchanged.
        Bytes value(c.payload.begin() + 1, c.payload.end());
        // 0x2580 is 9600: 0x25 * 256 + 0x80 = 9472 + 128.
        if (c.payload[0] == telnet::SET_BAUDRATE && policy_ == Policy::Answer9600)
            value = {0, 0, 0x25, 0x80};
        Bytes answer{telnet::IAC, telnet::SB, telnet::COM_PORT_OPTION,
                     static_cast<std::uint8_t>(c.payload[0] + telnet::SERVER_OFFSET)};
        // A 0xFF inside the value has to be doubled, or the port would take it for the start of a
        // command.
        telnet::AppendEscaped(value, answer);
        answer.insert(answer.end(), {telnet::IAC, telnet::SE});
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    const Policy policy_;
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    // Guards the received and queued bytes and closed_, which the test and the server's thread
    // share.
    std::mutex mutex_;
    std::condition_variable arrived_;
    Bytes raw_;
    Bytes data_;
    Bytes told_;
    bool closed_ = false;
    std::thread thread_;
};

TEST(Rfc2217Port, SetsTheLinkBeforeAnyDataAndDoublesFF) {
    ComPortStub server(ComPortStub::Policy::Agree);
    TComm comm;
    SetUpLink(comm, server.Url(), TestOptions());
    comm.Open();
    const Bytes data{0x41, 0xFF, 0x42};
    // The result counts the caller's bytes: 3, although 4 go over the wire.
    EXPECT_EQ(comm.Write(data.data(), data.size()), data.size());
    comm.Close();
    // The bytes as RFC 2217 numbers them, not through the names of
    // telnet_com_port.h: this pins the names' values too.
    const Bytes expected{
        255,  251,  44,                                       // WILL COM-PORT-OPTION
        255,  250,  44,   1,    0, 0,   0x12, 0xC0, 255, 240, // baud rate 4800
        255,  250,  44,   2,    8, 255, 240,                  // 8 data bits
        255,  250,  44,   3,    1, 255, 240,                  // no parity
        255,  250,  44,   4,    2, 255, 240,                  // 2 stop bits
        255,  250,  44,   5,    1, 255, 240,                  // no flow control
        0x41, 0xFF, 0xFF, 0x42,                               // the data, 0xFF doubled
    };
    // Comparing the whole stream also checks the order: the option and all five settings come
    // before the first data byte.
    EXPECT_EQ(server.Received(expected.size()), expected);
}

// Nothing waits for the port's events, so its writes take what the
// server says: a question of the server's during the transfer is answered
// before the transfer ends.
TEST(Rfc2217Port, AServersQuestionDuringTheTransferIsAnswered) {
    ComPortStub server(ComPortStub::Policy::Agree);
    TComm comm;
    SetUpLink(comm, server.Url(), TestOptions());
    comm.Open();
    const std::uint8_t echo = 1;
    // A question about an option that has nothing to do with the serial port. Either answer will
    // do, WILL or WONT.
    server.Tell({telnet::IAC, telnet::DO, echo});
    auto answered = [&] {
        const Bytes raw = server.Received(0);
        for (std::size_t i = 0; i + 2 < raw.size(); ++i)
            if (raw[i] == telnet::IAC &&
                (raw[i + 1] == telnet::WILL || raw[i + 1] == telnet::WONT) && raw[i + 2] == echo)
                return true;
        return false;
    };
    const std::uint8_t data = 0x41;
    // Each turn writes one more byte, since it is the writes that take in the server's question.
    // Received(0) does not wait, so the turns follow quickly.
    EXPECT_TRUE(lum::test::WaitUntil(answered, [&] { comm.Write(&data, 1); }));
    comm.Close();
}

struct RefusalCase {
    ComPortStub::Policy policy;
    std::string message; // WHERE stands for the server's HOST:PORT
};

class Rfc2217Refusal : public testing::TestWithParam<Named<RefusalCase>> {};

TEST_P(Rfc2217Refusal, FailsTheOpenAndSendsNoData) {
    const RefusalCase& c = GetParam().value;
    ComPortStub server(c.policy);
    TComm comm;
    NetOptions options = TestOptions();
    // Bounds the case of the silent server, and is the 0.3 s in its message.
    options.connectLimit = 300ms;
    SetUpLink(comm, server.Url(), options);
    std::string message = c.message;
    // Each message must contain WHERE: without it, find gives npos and replace throws.
    message.replace(message.find("WHERE"), 5, server.Where());
    EXPECT_EQ(OpenError(comm), message);
    EXPECT_FALSE(comm.Active());
    // Data waits for the disconnection, so bytes sent late would still be seen.
    EXPECT_TRUE(server.Data().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Server, Rfc2217Refusal,
    testing::Values(
        Named<RefusalCase>{"refusing the option",
                           {ComPortStub::Policy::RefuseOption,
                            "WHERE refused the COM port option (RFC 2217): not a serial device "
                            "server in RFC 2217 mode"}},
        Named<RefusalCase>{"answering 9600 baud",
                           {ComPortStub::Policy::Answer9600,
                            "WHERE set 9600 baud instead of 4800 baud 8N2 without handshake"}},
        Named<RefusalCase>{"never answering",
                           {ComPortStub::Policy::Silent, "no answer from WHERE within 0.3 s"}}),
    lum::test::caseName);

TEST(NetPortFaults, ARefusedConnectionIsToldInPlainWords) {
    // Listening first gives a port number that was free. Once the listener is closed, nobody
    // answers there and the system refuses the connection.
    LoopbackListener gone;
    const std::string where = gone.Where();
    gone.Close();
    TComm comm;
    SetUpLink(comm, "socket://" + where, TestOptions());
    EXPECT_EQ(OpenError(comm), "connection refused by " + where);
}

TEST(NetPortFaults, AnUnknownHostIsToldByName) {
    FakeResolver resolver;
    TComm comm;
    SetUpLink(comm, "socket://sign-hall:4001", TestOptions(resolver));
    EXPECT_EQ(OpenError(comm), "no such host: sign-hall");
    // The options hold a copy of the resolver, and copies share the counter. One open makes one
    // lookup.
    EXPECT_EQ(*resolver.calls, 1);
}

TEST(NetPortFaults, AConnectionNobodyAnswersEndsAtTheLimit) {
    // A listener whose queue is full leaves the next connect unanswered.
    LoopbackListener full(0);
    const int filler = lum::test::ConnectWithoutWaiting(full.Port());
    pollfd p{filler, POLLOUT, 0};
    // The filler turns writable once its connection stands, which means it now holds the place in
    // the queue. It stays open until the port has given up.
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    TComm comm;
    NetOptions options = TestOptions();
    options.connectLimit = 200ms;
    SetUpLink(comm, full.Url("socket"), options);
    EXPECT_EQ(OpenError(comm), "no answer from " + full.Where() + " within 0.2 s");
    close(filler);
}

TEST(NetPortFaults, AServerClosingMidTransferDropsTheConnection) {
    LoopbackListener listener;
    TComm comm;
    SetUpLink(comm, listener.Url("socket"), TestOptions());
    comm.Open();
    close(listener.Accept(5s));
    std::string message;
    const std::uint8_t b = 0x41;
    // The first writes may still succeed, because the system accepts bytes before it learns that
    // the other side has gone. So it writes until the error comes, with a bound in case it does
    // not.
    for (int i = 0; i < 10000 && message.empty(); ++i) {
        try {
            comm.Write(&b, 1);
        } catch (const ENetError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "connection to " + listener.Where() + " dropped");
}

TEST(NetPortFaults, AServerThatStopsReadingHoldsTheLine) {
    LoopbackListener listener(1, 1024);
    TComm comm;
    NetOptions options = TestOptions();
    // So high a rate that the pacing does not slow the filling of the buffers.
    options.paceBaud = 100000000;
    SetUpLink(comm, listener.Url("socket"), options);
    comm.SetWriteTimeout(100);
    comm.Open();
    const int server = listener.Accept(5s);
    ASSERT_GE(server, 0);
    // Byte by byte, as the link writes: a write that finds the connection
    // full sends nothing and says so.
    const std::uint8_t b = 0x41;
    std::size_t sent = 0;
    // Ends at the first write that reports 0 after its 100 ms. The upper bound ends the loop if
    // the server's silence never holds the line.
    while (sent < 10000000 && comm.Write(&b, 1) == 1)
        ++sent;
    EXPECT_LT(sent, 10000000u) << "the line was never held";
    {
        // The server reads again: the line moves. The reader stops before its
        // socket is closed.
        lum::test::FarEndReader reader(server);
        // The byte that was turned away is sent again. It goes through now, because the reader
        // makes room.
        EXPECT_EQ(comm.Write(&b, 1), 1u);
        comm.Close();
    }
    close(server);
}

TEST(NetPortFaults, AServerThatTakesNothingForTheLimitEndsTheTransfer) {
    LoopbackListener listener(1, 1024);
    TComm comm;
    NetOptions options = TestOptions();
    options.paceBaud = 100000000;
    options.stoppedLimit = 300ms;
    SetUpLink(comm, listener.Url("socket"), options);
    comm.SetWriteTimeout(50);
    comm.Open();
    const int server = listener.Accept(5s);
    ASSERT_GE(server, 0);
    const Bytes chunk(256, 0x41);
    std::string message;
    // Without the limit every write would wait its time-out and go on.
    for (int held = 0; held < 100 && message.empty();) {
        try {
            // A held write takes about 50 ms, so the 300 ms limit should end the transfer after
            // some six of them. The bound of 100 held writes ends the loop after about 5 s if no
            // error comes.
            if (comm.Write(chunk.data(), chunk.size()) == 0)
                ++held;
        } catch (const ENetError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message,
              "the server " + listener.Where() + " stopped taking data (nothing for 0.3 s)");
    comm.Close();
    close(server);
}

TEST(NetPortFaults, ANameLookupWithoutAnswerEndsAtTheLimit) {
    // The lookup waits until the test lets it go; a port that waited for it
    // would see "no such host" only then.
    auto release = std::make_shared<std::promise<void>>();
    const std::shared_future<void> released = release->get_future().share();
    NetOptions options = TestOptions();
    // The lambda has its own copy of the future, as the lookup may still be running when the open
    // has given up. The 30 s keep it from waiting forever.
    options.resolve = [released](const std::string&, std::uint16_t) {
        released.wait_for(30s);
        Resolution r;
        r.error = EAI_NONAME;
        return r;
    };
    options.connectLimit = 200ms;
    TComm comm;
    SetUpLink(comm, "socket://sign-hall:4001", options);
    EXPECT_EQ(OpenError(comm), "no answer from the name lookup of sign-hall within 0.2 s");
    // Lets the abandoned lookup end now instead of after its 30 s.
    release->set_value();
}

// A server that sends without end and reads what comes, until the test
// ends: a Telnet port in a loop, a device echoing garbage.
class Flooder {
public:
    Flooder() {
        thread_ = std::thread([this] { Run(); });
    }
    ~Flooder() {
        stop_ = true;
        thread_.join();
    }
    std::string Url(const std::string& scheme) const { return listener_.Url(scheme); }
    std::string Where() const { return listener_.Where(); }

private:
    void Run() {
        const int fd = listener_.Accept(5s);
        if (fd < 0)
            return;
        const Bytes flood(64 * 1024, 0x41);
        std::uint8_t sink[4096];
        while (!stop_) {
            // Waits for both directions and then uses calls that do not block, so a full send
            // buffer does not keep the server from reading.
            pollfd p{fd, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            // A result of 0 means the port has closed the connection, so the flood can end.
            if ((p.revents & POLLIN) != 0 && recv(fd, sink, sizeof sink, MSG_DONTWAIT) == 0)
                break;
            // EAGAIN just means that the buffer is full and the next poll will tell when to go on;
            // other errors end the flood. A partial send does no harm, since all the bytes are the
            // same.
            if ((p.revents & POLLOUT) != 0 &&
                send(fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                errno != EAGAIN)
                break;
        }
        close(fd);
    }

    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs `step` on a thread of its own and says whether it ended within a
// limit far beyond any it keeps: a port that a flood holds up runs on until
// the flood stops, at the end of the test.
template <class Step> bool EndsWhileFlooded(Step step) {
    auto done = std::async(std::launch::async, step);
    // Tells just that the step has ended. What it found has to come back through variables it
    // captures, which the tests then compare.
    return done.wait_for(30s) == std::future_status::ready;
}

// The flood is plain data without any answer to the option. Bytes that keep arriving must not
// extend the 0.3 s.
TEST(NetPortFlood, TheOptionsNegotiationEndsAtItsLimit) {
    Flooder server;
    TComm comm;
    NetOptions options = TestOptions();
    options.connectLimit = 300ms;
    SetUpLink(comm, server.Url("rfc2217"), options);
    std::string message;
    EXPECT_TRUE(EndsWhileFlooded([&] { message = OpenError(comm); }));
    EXPECT_EQ(message, "no answer from " + server.Where() + " within 0.3 s");
}

TEST(NetPortFlood, ARawTransferAndItsCloseAreNotHeldUp) {
    Flooder server;
    TComm comm;
    SetUpLink(comm, server.Url("socket"), TestOptions());
    int waiting = 0;
    EXPECT_TRUE(EndsWhileFlooded([&] {
        comm.Open();
        const Bytes data(200, 0x20);
        for (const std::uint8_t b : data)
            comm.Write(&b, 1);
        // Read before the close, as a closed port would report -1. A count above 0 shows that the
        // flood did reach the port.
        waiting = comm.InQueCount();
        comm.Close();
    }));
    EXPECT_GT(waiting, 0);
}

// The server asks for the COM port option as soon as it is connected. The open notices this and
// fails, naming the address to use instead.
TEST(NetPortTelnet, ASocketAddressOfATelnetServerIsRefusedBeforeAnyData) {
    ComPortStub server(ComPortStub::Policy::Agree);
    TComm comm;
    SetUpLink(comm, server.Url("socket"), TestOptions());
    EXPECT_EQ(OpenError(comm), server.Where() +
                                   " speaks Telnet (an RFC 2217 port), which would swallow every "
                                   "0xFF byte: use rfc2217://" +
                                   server.Where() + " as the port address");
    EXPECT_TRUE(server.Data().empty());
}

TEST(NetPortTelnet, AnAnnouncementDuringTheTransferStopsIt) {
    LoopbackListener listener;
    TComm comm;
    SetUpLink(comm, listener.Url("socket"), TestOptions());
    comm.Open();
    const int server = listener.Accept(5s);
    ASSERT_GE(server, 0);
    const std::uint8_t b = 0x41;
    // This server has said nothing yet, so the open and the first write succeed. The announcement
    // comes just after them.
    EXPECT_EQ(comm.Write(&b, 1), 1u);
    const Bytes announce{telnet::IAC, telnet::WILL, telnet::SUPPRESS_GO_AHEAD};
    send(server, announce.data(), announce.size(), MSG_NOSIGNAL);
    std::string message;
    // The announcement needs time to arrive, so many writes may pass before one of them notices it
    // and throws.
    for (int i = 0; i < 1000000 && message.empty(); ++i) {
        try {
            comm.Write(&b, 1);
        } catch (const ENetError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find(" speaks Telnet"), std::string::npos) << message;
    comm.Close();
    close(server);
}

} // namespace
