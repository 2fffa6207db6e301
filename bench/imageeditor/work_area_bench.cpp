#include "editor/imageeditor/picture_grid.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using lum::imageeditor::MouseButton;
using lum::imageeditor::PictureGrid;

// The widest picture New makes, half of it drawn.
PictureGrid widestPicture() {
    PictureGrid grid;
    grid.setWidthBox(1024);
    grid.makeNew();
    for (int x = 0; x < 8 * 1024; x += 16)
        grid.mouseDown(MouseButton::Left, x + 1, (x / 16 % 8) * 8 + 1);
    return grid;
}

// One repaint of the work area as it shows in the window: 420 by 65 of the
// 8193 by 65 grid, scrolled to the middle. Smooth scrolling wants this far
// below a frame's 16 ms.
void BM_PaintVisibleWorkArea(benchmark::State& state) {
    const auto grid = widestPicture();
    const int width = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * 65);
    for (auto _ : state) {
        lum::imageeditor::renderWorkArea(grid.picture(), 4000, 0, width, 65, out.data(), width);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PaintVisibleWorkArea)->Arg(420)->Arg(8193)->Unit(benchmark::kMicrosecond);

// One stroke step: a cell painted.
void BM_StrokeStep(benchmark::State& state) {
    auto grid = widestPicture();
    grid.mouseDown(MouseButton::Left, 1, 1);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.mouseMove(x, 9));
        x = (x + 8) % 8192;
    }
}
BENCHMARK(BM_StrokeStep);

} // namespace
