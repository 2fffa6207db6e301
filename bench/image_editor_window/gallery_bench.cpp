// Opening the gallery, to the dialog painted: the gallery the build draws,
// and a crafted one whose index names N files, each a hard link to one 2 MiB
// 1-bit BMP that declares 4096 by 4096 pixels. The crafted one measures what
// the gallery takes of memory (run one case under /usr/bin/time -v:
// --benchmark_filter=Crafted/4096): a file that is no pictogram is refused by
// its size before it is decoded (this one before it is even read), so memory
// stays that of an empty gallery.
// As measured (offscreen, RelWithDebInfo, a busy 2-core machine, wall time):
// the real gallery opens in 10 ms; 4096 crafted entries in 90 ms, the whole
// process peaking at 34 MB (as an empty gallery does). When each file was
// decoded, one crafted entry took 4 s and 358 MB, four 21 s and 1.3 GB.
// The largest gallery, 4096 pictograms of 64 columns, opens in 260 ms and
// peaks at 41 MB: previews are drawn only for the items in sight.
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/window/gallery_dialog.h"
#include "tests/support/crafted_pictograms.h"
#include "tests/support/test_files.h"

#include <QCoreApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void openAndPaint(const fs::path& folder) {
    lum::imageeditor::TGalleryDialog dialog(folder);
    dialog.show();
    benchmark::DoNotOptimize(dialog.grab());
    QCoreApplication::processEvents();
}

void BM_OpenRealGallery(benchmark::State& state) {
    for (auto _ : state)
        openAndPaint(LUM_PICTOGRAM_DIR);
}
BENCHMARK(BM_OpenRealGallery)->Unit(benchmark::kMillisecond);

void BM_OpenCraftedGallery(benchmark::State& state) {
    lum::test::TempDir dir;
    lum::test::writeFile(dir.path() / "big.bmp", lum::test::oneBitBmp(4096, 4096));
    std::string index;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = "big" + std::to_string(i) + ".bmp";
        fs::create_hard_link(dir.path() / "big.bmp", dir.path() / name);
        index += name + " | Огромный | Huge |\n";
    }
    lum::test::writeFile(dir.path() / "index.txt", index);
    for (auto _ : state)
        openAndPaint(dir.path());
}
BENCHMARK(BM_OpenCraftedGallery)->Arg(1)->Arg(4)->Arg(4096)->Unit(benchmark::kMillisecond);

// The largest gallery an index may name: 4096 pictograms of 64 columns.
void BM_OpenFullGallery(benchmark::State& state) {
    lum::test::TempDir dir;
    const auto bytes = lum::image::encodeBmp4(lum::image::Bitmap(64, 8, lum::image::kRed));
    lum::test::writeFile(dir.path() / "wide.bmp", std::string(bytes.begin(), bytes.end()));
    std::string index;
    for (int i = 0; i < 4096; ++i) {
        const std::string name = "wide" + std::to_string(i) + ".bmp";
        fs::create_hard_link(dir.path() / "wide.bmp", dir.path() / name);
        index += name + " | Широкий рисунок " + std::to_string(i) + " | Wide |\n";
    }
    lum::test::writeFile(dir.path() / "index.txt", index);
    for (auto _ : state)
        openAndPaint(dir.path());
}
BENCHMARK(BM_OpenFullGallery)->Unit(benchmark::kMillisecond);

} // namespace
