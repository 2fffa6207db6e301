// Decoding an RLE picture costs time in proportion to its codes and its own
// pixels: codes whose runs lie beyond the picture's right edge cost no more
// than any other code.
#include "editor/bmp/bmp_codec.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

using namespace lum;

// A `width` x 1 RLE4 picture whose one row is `codes` runs of 255 pixels,
// all but the first wholly beyond the right edge.
std::vector<std::uint8_t> runsBeyondTheEdge(int width, std::size_t codes) {
    std::vector<std::uint8_t> f = image::encodeBmp4(image::Bitmap(width, 1));
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const std::uint32_t offset = f[10] | (f[11] << 8) | (f[12] << 16) | (f[13] << 24);
    f.resize(offset);
    put32(30, 2); // RLE4
    for (std::size_t i = 0; i < codes; ++i) {
        f.push_back(255);
        f.push_back(0x00);
    }
    f.push_back(0);
    f.push_back(1); // end of bitmap
    return f;
}

void BM_DecodeRleRunsBeyondTheEdge(benchmark::State& state) {
    const auto file = runsBeyondTheEdge(8, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(image::decodeBmp(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// 2 MB and 16 MB of codes.
BENCHMARK(BM_DecodeRleRunsBeyondTheEdge)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

} // namespace
