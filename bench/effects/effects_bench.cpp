// Playing the effects that re-read their text for every frame over the
// widest picture, on the widest display, with frames going nowhere.
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/simulated_host.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<std::uint8_t> widestPicture(std::uint8_t effect) {
    // The last two bytes, 0xFF 0xFF, match the 65535 picture bytes the loop appends, so change
    // both together.
    std::vector<std::uint8_t> p{0x02, 0x01, 0x00, effect, 0x02, 0xFF, 0xFF};
    // Keeping the low byte of i * 7 steps through all 256 values before repeating: 0, 7, ... 252,
    // 3.
    for (int i = 0; i < 65535; ++i)
        p.push_back(static_cast<std::uint8_t>(i * 7));
    p.insert(p.end(), {0x00, 0x03, 0x00, 0x00});
    return p;
}

void playOnePass(benchmark::State& state) {
    using lum::interpreter::SimulatedHost;
    const auto effect = static_cast<std::uint8_t>(state.range(0));
    SimulatedHost host(SimulatedHost::fixedProgram(widestPicture(effect)));
    lum::interpreter::Engine engine(host, lum::effects::standardEffects(), 664);
    std::int64_t frames = 0;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t> columns) {
        benchmark::DoNotOptimize(columns.data());
        ++frames;
    };
    // Ends run() after one pass, making an iteration one full play of the picture.
    host.onPassEnd = [&] { engine.requestStop(); };
    for (auto _ : state) {
        // The previous iteration ended with a stop request, which must be cleared before the same
        // engine runs again.
        engine.clearStop();
        engine.run();
    }
    // The count adds up over all iterations, so dividing gives frames per pass.
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(playOnePass)->Arg(4)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);
