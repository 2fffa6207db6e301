// Rendering one pass of the effects tour to a GIF, against the time the sign
// takes to play it. speed_factor is the sign's time over the render's time;
// gif_bytes_per_s the GIF's size per second of animation.
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "tests/support/test_files.h"
#include "tools/render/gif_sink.h"
#include "tools/render/render.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

using namespace lum;

// Compiles the tour in a temporary folder and returns the program found there as cmpres8.dat. The
// bytes are in memory before the folder object goes out of scope. A failed compilation throws, so
// the benchmark does not time a missing program.
std::vector<std::uint8_t> effectsTour() {
    const lum::test::TempDir temp;
    const std::string folder = temp.path().string();
    const document::Document doc =
        document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / "effects_tour.abc");
    std::ostringstream log;
    compiler::ConsoleHost host(log, folder, {});
    compiler::Compiler check(host);
    if (check.start(document::DocumentItems(doc)).outcome != compiler::CheckOutcome::Completed)
        throw std::runtime_error("effects_tour.abc did not compile");
    std::ifstream in(std::filesystem::path(folder) / "cmpres8.dat", std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void BM_RenderEffectsTourGif(benchmark::State& state) {
    // Compiled once, outside the timed loop.
    const std::vector<std::uint8_t> program = effectsTour();
    render::RenderSettings settings;
    settings.width = static_cast<int>(state.range(0));
    settings.pixelSizeEntry = static_cast<int>(state.range(1));
    // A fixed time instead of the current one keeps the input the same whenever the benchmark
    // runs.
    settings.now = fonts::LocalTime{2011, 11, 17, 10, 20, 30};
    render::RenderResult result;
    std::size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Reset on each pass, so that the figure ends as the size of one GIF and not the sum of
        // all. The sink's callback only counts, which keeps disk writes out of the time.
        bytes = 0;
        render::GifSink sink([&](std::string_view piece) { bytes += piece.size(); });
        result = render::render(interpreter::SimulatedHost::fixedProgram(program), settings, sink);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double signSeconds = static_cast<double>(result.simulatedMs) / 1000.0;
    state.counters["sign_s"] = signSeconds;
    // signSeconds is one pass but seconds adds up all of them, hence the factor: a 60 s program
    // rendered 4 times in 2 s gives 60 * 4 / 2 = 120.
    state.counters["speed_factor"] =
        signSeconds * static_cast<double>(state.iterations()) / seconds;
    state.counters["gif_bytes"] = static_cast<double>(bytes);
    // Divided by the animation's own length, not by the simulated time used for sign_s.
    state.counters["gif_bytes_per_s"] =
        static_cast<double>(bytes) / (static_cast<double>(result.animationMs) / 1000.0);
    state.counters["frames"] = static_cast<double>(result.framesWritten);
}
BENCHMARK(BM_RenderEffectsTourGif)
    ->Args({128, render::kDefaultPixelSizeEntry})
    ->Args({664, render::kMaxPixelSizeEntry})
    ->Unit(benchmark::kMillisecond);

} // namespace
