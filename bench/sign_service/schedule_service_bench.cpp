// One service sending a 2 KB program to N network signs on loopback at
// once, each sign a serial device server that drains its line: the time
// until every sign holds it (at the sign's line rate, 4800 baud 8N2, a
// transfer of the preamble and the program takes 9.0 s however many signs
// there are: line_s, and last_over_line the time over it), and the
// service's own CPU time and peak memory. The virtual signs run in a child
// process, so the benchmark's process is the service alone (its loop, and
// the transfer and port threads it starts); the child's CPU is told apart
// (signs_cpu_s).
//
// One sign is the reference: its time is the line's own and the
// announcement wait. Goal at 1000 signs: the last sign within a tenth of
// the line time (9.9 s), the service under 100 MB and under 10 % of a core
// while the transfers run (about 0.9 s of CPU).
// Measured on the shared 2-core build machine (RelWithDebInfo, the state on
// its disk, other builds running, load about 5):
//   groups of 8 bytes, one flush per state change, signs in-process:
//                                     15.9 s, 22-31 s CPU (whole process)
//   groups of 128 bytes (each sender wakes about 3 times a second), the
//   transfers one step collects written in one transaction, numeric
//   addresses looked up without a thread, signs in-process:
//                                     10.1-10.4 s, 3.4-5 s CPU (whole process)
//   the same, the signs in a child process, the service alone:
//     1000 signs: 9.98-10.1 s (1.10-1.12 of the line time), 3.2-3.4 s CPU
//                 (two thirds of it the kernel's), 32-34 % of a core,
//                 peak 38 MB; about 66 sleeps a sign; the signs 0.7-0.8 s
//     100 signs:  9.24 s (1.02), 0.43 s CPU (4.7 %), peak 13 MB
//     one sign:   9.21 s (1.01), 0.02 s CPU
// So memory and the finish time meet the goal (the finish just), the CPU is
// three times over it. The CPU is spent per transfer, not per byte: four
// threads a sign (the program's and the clock's transfer, each with its
// port's event thread) and each thread's wake-ups. The port's event thread
// wakes once a group as well, only to find the line not yet empty: the
// link asks for transmit-empty events, which no handler takes.
//   a port waits for the line going empty only for a handler of it
//   (measured with the test run of the whole project on the machine,
//   load 2-5; the same day's state before it: 3.9-4.4 s CPU, 66 sleeps):
//     1000 signs: 10.3 s (1.13), 4.0 s CPU, 38 sleeps a sign
// Within the spread for the CPU: each sleep and each packet to a sign
// that sleeps costs the kernel about 30-40 us on this virtual machine (a
// thousand threads each sleeping 32 times take 0.9 s of the kernel's
// time, with a packet after each sleep 1.9 s), so what remains is a
// wake-up and a packet per group, a thread start per transfer.
//   the senders wake on a common 4 ms grid, so that one timer wakes many:
//     1000 signs: 10.3 s (1.14), 3.6 s CPU (2.1 s the kernel's); a thousand
//                 threads sleeping and sending as above: 1.6 s instead of
//                 2.4 s with the system's timers let coalesce by 5 ms
//   a port whose events no handler takes starts no event thread, and the
//   link keeps a network port's server bytes for the end of the transfer
//   rather than taking them with a handler (half the threads):
//     1000 signs: 9.8 s (1.08), 1.86 s CPU (0.97 s the kernel's), 19 % of
//                 a core, 32 sleeps a sign, peak 29 MB
//     again, with a Telnet server's questions answered at each write:
//     1000 signs: 9.67-9.69 s (1.07), 1.98-2.07 s CPU (1.2 s the kernel's)
//     100 signs:  9.22 s (1.02), 0.27 s CPU (2.9 %), peak 12 MB
//     one sign:   9.18 s (1.01), 0.015 s CPU
//   the senders sleep until the grid's moment itself (clock_nanosleep,
//   absolute) rather than for the time left, so that they share its timer:
//     1000 signs: 9.57 s (1.06), 1.71-1.79 s CPU (1.0-1.16 s the
//                 kernel's), 18-19 % of a core, 31 sleeps a sign
#include "editor/link/link_protocol.h"
#include "service/runner/sign_service.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <streambuf>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lum::service;

double Seconds(const timeval& t);

// N listeners on 127.0.0.1 whose connections are read and dropped, all in
// a child process forked once they listen, so that the benchmark's own
// process is the service alone: its CPU time and peak memory are the
// service's. The child makes only system calls (no allocation), which is
// safe after a fork whatever threads the parent runs.
class VirtualSigns {
public:
    explicit VirtualSigns(int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            listen(fd, 4);
            socklen_t len = sizeof a;
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
            urls_.push_back("socket://127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
            listeners_.push_back(fd);
        }
        int stop[2];
        if (pipe2(stop, O_CLOEXEC) != 0)
            std::abort();
        const int epoll = epoll_create1(EPOLL_CLOEXEC);
        Add(epoll, stop[0], kStop);
        for (int fd : listeners_)
            Add(epoll, fd, kListener);
        child_ = fork();
        if (child_ == 0) {
            close(stop[1]);
            Run(epoll);
            _exit(0);
        }
        close(stop[0]);
        close(epoll);
        for (int fd : listeners_)
            close(fd);
        stop_ = stop[1];
    }
    ~VirtualSigns() { Finish(); }
    VirtualSigns(const VirtualSigns&) = delete;
    VirtualSigns& operator=(const VirtualSigns&) = delete;

    const std::vector<std::string>& Urls() const { return urls_; }
    // Ends the child and returns the CPU seconds it spent reading.
    double Finish() {
        if (child_ < 0)
            return 0;
        close(stop_); // the child sees the end of the pipe and leaves
        rusage used{};
        wait4(child_, nullptr, 0, &used);
        child_ = -1;
        return Seconds(used.ru_utime) + Seconds(used.ru_stime);
    }

private:
    enum Kind : std::uint32_t { kConnection, kListener, kStop };

    static void Add(int epoll, int fd, Kind kind) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = (static_cast<std::uint64_t>(kind) << 32) | static_cast<std::uint32_t>(fd);
        epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &e);
    }
    static void Run(int epoll) {
        epoll_event events[256];
        char buf[4096];
        for (;;) {
            const int n = epoll_wait(epoll, events, 256, -1);
            for (int i = 0; i < n; ++i) {
                const int fd = static_cast<int>(events[i].data.u64 & 0xffffffffu);
                switch (static_cast<Kind>(events[i].data.u64 >> 32)) {
                case kStop:
                    return;
                case kListener:
                    if (const int client =
                            accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                        client >= 0)
                        Add(epoll, client, kConnection);
                    break;
                case kConnection:
                    if (read(fd, buf, sizeof buf) == 0)
                        close(fd);
                    break;
                }
            }
        }
    }

    std::vector<int> listeners_;
    std::vector<std::string> urls_;
    pid_t child_ = -1;
    int stop_ = -1;
};

// The service's log, counting the signs that received their program as the
// lines come, so that the loop reads no state while the transfers run.
class ReceivedCounter : public std::streambuf {
public:
    std::size_t Received() const { return received_; }

protected:
    int overflow(int c) override {
        if (c == '\n') {
            received_ += line_.find(": received ") != std::string::npos ? 1 : 0;
            line_.clear();
        } else if (c != EOF) {
            line_ += static_cast<char>(c);
        }
        return c;
    }

private:
    std::string line_;
    std::size_t received_ = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The process's CPU time split into its own code's and the kernel's on its
// behalf, and how often its threads went to sleep waiting.
struct Usage {
    double user = 0;
    double system = 0;
    double waits = 0;
};

Usage Used() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {Seconds(u.ru_utime), Seconds(u.ru_stime), static_cast<double>(u.ru_nvcsw)};
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_ProgramToManySigns(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Each sign takes a few descriptors: the listener, both ends, the port's own.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    lum::test::TempDir dir;
    const auto document = dir.path() / "two_kb.abc";
    lum::test::writeFile(
        document, R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
                  R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )"
                  R"({"type": "text", "text": ")" +
                      std::string(2000, 'A') + R"("}]}]})");
    VirtualSigns signs(count);
    lum::test::ScheduleFile file;
    for (int i = 0; i < count; ++i) {
        const std::string name = "sign" + std::to_string(i);
        file.current.signs.push_back({name, signs.Urls()[static_cast<std::size_t>(i)]});
        file.current.entries.push_back({name, document});
    }
    const long peakBefore = PeakKilobytes();
    std::size_t programSize = 0;
    Usage used;
    double wall = 0;
    for (auto _ : state) {
        // A fresh state each time: every sign needs the program.
        std::filesystem::remove(dir.path() / "state.sqlite");
        StateStore store(dir.path() / "state.sqlite", StateStore::Access::Writer);
        RunningClock clock;
        ReceivedCounter counter;
        std::ostream log(&counter);
        ServiceSetup setup;
        setup.scheduleFile = dir.path() / "schedule.toml";
        setup.load = file.Loader();
        setup.state = &store;
        setup.clock = &clock;
        setup.link = PortLink();
        setup.log = &log;
        std::mutex mutex;
        std::condition_variable woken;
        bool wake = false;
        setup.wake = [&] {
            std::lock_guard lock(mutex);
            wake = true;
            woken.notify_all();
        };
        const Usage before = Used();
        const auto started = std::chrono::steady_clock::now();
        SignService service(setup);
        service.Start();
        for (;;) {
            service.Step();
            if (counter.Received() == static_cast<std::size_t>(count))
                break;
            std::unique_lock lock(mutex);
            woken.wait(lock, [&] { return wake; });
            wake = false;
        }
        const Usage after = Used();
        used.user += after.user - before.user;
        used.system += after.system - before.system;
        used.waits += after.waits - before.waits;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        programSize = static_cast<std::size_t>(store.All().front().programSize);
        state.PauseTiming();
        service.Stop(); // the clocks that follow are no part of the figure
        state.ResumeTiming();
    }
    const double signsCpu = signs.Finish();
    const double iterations = static_cast<double>(state.iterations());
    // Preamble and program at 4800 baud, 11 bits a byte (8N2).
    const double line =
        static_cast<double>(lum::link::kPreambleLength + programSize) * 11.0 / 4800.0;
    state.counters["signs"] = count;
    state.counters["line_s"] = line;
    state.counters["last_over_line"] = wall / iterations / line;
    state.counters["program_bytes"] = static_cast<double>(programSize);
    // The service's process alone: the loop, its transfer and port threads.
    const double cpu = used.user + used.system;
    state.counters["cpu_s"] = cpu / iterations;
    state.counters["cpu_core_pct"] = 100.0 * cpu / wall;
    state.counters["cpu_system_s"] = used.system / iterations;
    state.counters["sleeps"] = used.waits / iterations;
    state.counters["signs_cpu_s"] = signsCpu / iterations;
    state.counters["peak_rss_mb"] = static_cast<double>(PeakKilobytes()) / 1024.0;
    state.counters["rss_growth_mb"] = static_cast<double>(PeakKilobytes() - peakBefore) / 1024.0;
}
BENCHMARK(BM_ProgramToManySigns)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
