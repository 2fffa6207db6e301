// The link window's transfer path: the transfer on its own thread, watched
// the way the window watches it (a look at its progress at every tick of the
// window's timer and once at its end). Its cost per byte must stay far below
// the 2.3 ms one byte takes on the line at 4800 baud 8N2, and must not differ
// from the direct transfer's (link_write_bench) by more than noise.
#include "bench/link/watched_link.h"
#include "editor/link/link_protocol.h"
#include "tests/support/pty_pair.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace {

void BM_WindowTransfer(benchmark::State& state) {
    lum::test::PtyPair pty;
    lum::test::DrainedFarEnd drained(pty.FarFd());
    const lum::test::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    std::ofstream(dir / "cmpres8.dat", std::ios::binary) << std::string(size, '\x20');

    lum::bench::WatchedLink watched(dir, pty.DevicePath());
    std::size_t looks = 0;
    for (auto _ : state) {
        watched.controller().btnUploadClick();
        looks += watched.watchToTheEnd();
    }
    const auto bytes = static_cast<std::int64_t>(state.iterations()) *
                       static_cast<std::int64_t>(lum::link::kPreambleLength + size);
    state.SetBytesProcessed(bytes);
    state.counters["s_per_byte"] = benchmark::Counter(
        static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["looks_per_s"] =
        benchmark::Counter(static_cast<double>(looks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowTransfer)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
