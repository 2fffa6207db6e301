#include "emulator/panel/led_raster.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of the widest display at the largest LEDs, as the window sizes
// the panel: width (P + 1) * N + 2 * P, height 10 * P + 8.
void BM_DrawFrame(benchmark::State& state) {
    const int p = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    lum::panel::LedRaster raster;
    raster.setPixelSize(p);
    raster.setColumnCount(n);
    raster.createLeds();
    raster.resize((p + 1) * n + 2 * p, 10 * p + 8);
    unsigned seed = 1;
    for (auto& c : raster.columns()) {
        seed = seed * 214013u + 2531011u;
        c = static_cast<std::uint8_t>(seed >> 16);
    }
    for (auto _ : state) {
        raster.draw();
        benchmark::DoNotOptimize(raster.image().pixels.data());
    }
}
BENCHMARK(BM_DrawFrame)->Args({8, 664})->Args({6, 64})->Unit(benchmark::kMicrosecond);

} // namespace
