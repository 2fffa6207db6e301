// One service sending a 2 KB program to N network signs on loopback at
// once, each sign a serial device server that drains its line: the time
// until every sign holds it (at the sign's line rate, 4800 baud, a transfer
// of the preamble and the program takes about 9 s however many signs there
// are), the CPU the whole process spent (the virtual signs' reader too),
// and its peak memory.
//
// One sign is the reference: its time is the line's own and the
// announcement wait. Goal at 1000 signs: the line time of the transfer
// (9.0 s) and a tenth more, about 9.9 s, with a few seconds of CPU at most.
// Measured on the shared 2-core build machine (RelWithDebInfo, the state on
// its disk, other builds running):
//   groups of 8 bytes, one flush per state change:  15.9 s, 22-31 s CPU
//   groups of 128 bytes (each sender wakes about 3 times a second), the
//   transfers one step collects written in one transaction, numeric
//   addresses looked up without a thread:           10.1-10.4 s, 3.4-5 s CPU
// (100 signs: 9.3-9.4 s, 0.6 s CPU; one sign: 9.2 s, 0.02 s CPU.) The
// 0.2-0.5 s still over the goal is the start: about 0.6 s passes until the
// last of the thousand transfers runs. The CPU left is mostly starting two
// threads per transfer, the packets themselves and the virtual signs' reads.
#include "service/runner/sign_service.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <streambuf>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace lum::service;

// N listeners on 127.0.0.1 whose connections are read and dropped, all on
// one thread.
class VirtualSigns {
public:
    explicit VirtualSigns(int count) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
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
            Add(fd, true);
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~VirtualSigns() {
        stop_ = true;
        thread_.join();
        for (int fd : listeners_)
            close(fd);
        close(epoll_);
    }
    VirtualSigns(const VirtualSigns&) = delete;
    VirtualSigns& operator=(const VirtualSigns&) = delete;

    const std::vector<std::string>& Urls() const { return urls_; }

private:
    void Add(int fd, bool listener) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = (static_cast<std::uint64_t>(listener) << 32) | static_cast<std::uint32_t>(fd);
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    }
    void Run() {
        epoll_event events[256];
        char buf[4096];
        while (!stop_) {
            const int n = epoll_wait(epoll_, events, 256, 50);
            for (int i = 0; i < n; ++i) {
                const int fd = static_cast<int>(events[i].data.u64 & 0xffffffffu);
                if (events[i].data.u64 >> 32) {
                    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                    if (client >= 0)
                        Add(client, false);
                } else if (read(fd, buf, sizeof buf) == 0) {
                    close(fd);
                }
            }
        }
    }

    int epoll_ = -1;
    std::vector<int> listeners_;
    std::vector<std::string> urls_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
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

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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
    const VirtualSigns signs(count);
    lum::test::ScheduleFile file;
    for (int i = 0; i < count; ++i) {
        const std::string name = "sign" + std::to_string(i);
        file.current.signs.push_back({name, signs.Urls()[static_cast<std::size_t>(i)]});
        file.current.entries.push_back({name, document});
    }
    const long peakBefore = PeakKilobytes();
    std::size_t programSize = 0;
    double cpu = 0;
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
        const double cpuBefore = CpuSeconds();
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
        cpu += CpuSeconds() - cpuBefore;
        programSize = static_cast<std::size_t>(store.All().front().programSize);
        state.PauseTiming();
        service.Stop(); // the clocks that follow are no part of the figure
        state.ResumeTiming();
    }
    state.counters["signs"] = count;
    state.counters["program_bytes"] = static_cast<double>(programSize);
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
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
