// How many bytes a second the link's one-write-per-byte path achieves on a
// pseudo-terminal, which has no baud rate of its own. A real line at 4800
// baud 8N2 carries 436 bytes a second; this path must stay far above that.
#include "editor/link/link_protocol.h"
#include "tests/support/pty_pair.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void BM_OneByteWrites(benchmark::State& state) {
    lum::test::PtyPair pty;
    lum::test::DrainedFarEnd drained(pty.FarFd());
    lum::serial::TComm comm;
    lum::link::OpenLink(comm, pty.DevicePath());
    const std::uint8_t b = 0x41;
    for (auto _ : state)
        benchmark::DoNotOptimize(comm.Write(&b, 1));
    state.SetBytesProcessed(state.iterations());
    lum::link::CloseLink(comm);
}
BENCHMARK(BM_OneByteWrites)->UseRealTime();

void BM_ProgramTransfer(benchmark::State& state) {
    lum::test::PtyPair pty;
    lum::test::DrainedFarEnd drained(pty.FarFd());
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(state.range(0)), 0x20);
    lum::serial::TComm comm;
    for (auto _ : state)
        lum::link::SendProgram(comm, pty.DevicePath(), image);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(lum::link::kPreambleLength + image.size()));
}
BENCHMARK(BM_ProgramTransfer)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
