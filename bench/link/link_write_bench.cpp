// How many bytes a second the link's one-write-per-byte path achieves on a
// pseudo-terminal, which has no baud rate of its own. A real line at 4800
// baud 8N2 carries 436 bytes a second; this path must stay far above that.
#include "editor/link/link_protocol.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A pseudo-terminal whose far end is read and discarded.
class DrainedPty {
public:
    DrainedPty() {
        char name[256] = {};
        openpty(&master_, &slave_, name, nullptr, nullptr);
        path_ = name;
        termios t{};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        reader_ = std::thread([this] {
            char buf[4096];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && read(master_, buf, sizeof buf) <= 0)
                    std::this_thread::yield();
            }
        });
    }
    ~DrainedPty() {
        stop_ = true;
        reader_.join();
        close(slave_);
        close(master_);
    }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

void BM_OneByteWrites(benchmark::State& state) {
    DrainedPty pty;
    lum::serial::TComm comm;
    lum::link::OpenLink(comm, pty.Path());
    const std::uint8_t b = 0x41;
    for (auto _ : state)
        benchmark::DoNotOptimize(comm.Write(&b, 1));
    state.SetBytesProcessed(state.iterations());
    lum::link::CloseLink(comm);
}
BENCHMARK(BM_OneByteWrites)->UseRealTime();

void BM_ProgramTransfer(benchmark::State& state) {
    DrainedPty pty;
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(state.range(0)), 0x20);
    lum::serial::TComm comm;
    for (auto _ : state)
        lum::link::SendProgram(comm, pty.Path(), image);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(lum::link::PREAMBLE_LENGTH + image.size()));
}
BENCHMARK(BM_ProgramTransfer)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
