// Figures of the network port. CPU per byte: what the paced one-write-per-
// byte path costs the computer, which must stay far below the 2.3 ms a byte
// takes on the sign's line. Pace spread: how far a paced transfer's time
// lies from the line's nominal time (positive: slower).
#include "editor/link/link_protocol.h"
#include "tests/support/net/loopback_server.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using lum::test::DrainingServer;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Unpaced (the pace far above any line), so that only the work per byte is
// measured: every thread of the process counts, the event thread included.
void BM_SocketCpuPerByte(benchmark::State& state) {
    DrainingServer server;
    lum::serial::TComm comm;
    lum::serial::NetOptions options = comm.GetNetOptions();
    options.paceBaud = 1000000000;
    comm.SetNetOptions(options);
    lum::link::OpenLink(comm, server.Url("socket"));
    const std::uint8_t b = 0x41;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(comm.Write(&b, 1));
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.SetBytesProcessed(state.iterations());
    state.counters["cpu_us_per_byte"] = cpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["line_us_per_byte"] = 11.0 / 4800 * 1e6;
    lum::link::CloseLink(comm);
}
BENCHMARK(BM_SocketCpuPerByte)->UseRealTime();

// A 4 KiB program at the given line rate: the sign's own (4800) takes
// 13.8 s, so the faster rates show the spread at a test's pace.
void BM_PacedProgramSpread(benchmark::State& state) {
    const auto baud = static_cast<std::uint32_t>(state.range(0));
    DrainingServer server;
    const std::vector<std::uint8_t> image(4096, 0x20);
    const double nominal =
        11.0 / baud * static_cast<double>(lum::link::kPreambleLength + image.size());
    double worst = 0;
    for (auto _ : state) {
        lum::serial::TComm comm;
        lum::serial::NetOptions options = comm.GetNetOptions();
        options.paceBaud = baud;
        // The port's wait for a Telnet server's announcement before the
        // first byte is no part of the pacing.
        options.announcementWait = std::chrono::milliseconds(0);
        comm.SetNetOptions(options);
        const auto start = std::chrono::steady_clock::now();
        lum::link::SendProgram(comm, server.Url("socket"), image);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double spread = (took - nominal) / nominal * 100.0;
        if (std::abs(spread) > std::abs(worst))
            worst = spread;
    }
    state.counters["nominal_s"] = nominal;
    state.counters["worst_spread_percent"] = worst;
}
BENCHMARK(BM_PacedProgramSpread)
    ->Arg(4800)
    ->Arg(96000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
