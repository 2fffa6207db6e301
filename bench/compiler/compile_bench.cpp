#include "common/effectprogram/codes.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/document/document_items.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

using namespace lum;
using effectprogram::MarkerKind;

// A document of mixed pictures, text and markers whose effect program is
// exactly the largest the link sends to the sign.
document::Document largestDocument() {
    document::Document doc;
    const int inverse = doc.textStyleFor(image::kBlack, image::kRed);
    image::Bitmap picture(200, 8);
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 8; ++y)
            picture.setPixel(x, y, (x * 7 + y * 3) % 5 < 2 ? image::kRed : image::kBlack);
    }
    const document::PictureItem pictureItem = document::PictureItem::fromBitmap(picture);
    auto marker = [&](MarkerKind k, int i) { doc.append(document::MarkerItem::standard(k, i)); };
    // lead-in 2 + end marker and calibration 3
    std::size_t size = 5;
    const std::size_t target = effectprogram::MAX_UPLOAD_SIZE;
    for (int round = 0;; ++round) {
        if (round % 10 == 0)
            doc.newParagraph();
        // Effect, speed, picture, colour and text, font, colour and text,
        // information, record closed before the pause, pause, clear effect,
        // clear record closed before the pause, pause.
        const std::size_t paragraphSize =
            2 + 2 + 203 + (2 + 39) + 2 + (2 + 39) + 2 + 1 + 2 + 2 + 1 + 2;
        if (size + paragraphSize > target)
            break;
        marker(MarkerKind::Effect, round % 20);
        marker(MarkerKind::Speed, round % 20);
        doc.append(pictureItem);
        doc.append(document::TextItem{"", 0});
        doc.append(document::TextItem{"Бегущая строка: LED sign text, номер 12", inverse});
        marker(MarkerKind::Font, round % 2);
        doc.append(document::TextItem{"Бегущая строка: LED sign text, номер 34", 0});
        marker(MarkerKind::Info, round % 5);
        marker(MarkerKind::Pause, round % 18);
        doc.append(document::BreakItem{});
        marker(MarkerKind::EffectClear, round % 29);
        marker(MarkerKind::Pause, 3);
        size += paragraphSize;
    }
    // Fill up to the exact size with one more record of text.
    const std::size_t rest = target - size;
    if (rest >= 3) {
        marker(MarkerKind::Effect, 0);
        doc.append(document::TextItem{std::string(rest - 3, 'x'), 0});
    } else if (rest > 0) {
        for (std::size_t i = 0; i < rest / 2; ++i)
            marker(MarkerKind::Pause, 1);
    }
    return doc;
}

void BM_CompileLargestProgram(benchmark::State& state) {
    const document::Document doc = largestDocument();
    const lum::test::TempDir temp;
    const std::string folder = temp.path().string();
    std::ostringstream log;
    for (auto _ : state) {
        // The whole check as the editor runs it: the item view, the host and
        // both files.
        const document::DocumentItems items(doc);
        compiler::ConsoleHost host(log, folder, {"300", "-1"});
        compiler::Compiler check(host);
        if (check.start(items).outcome != compiler::CheckOutcome::Completed)
            throw std::runtime_error("the document did not compile");
        log.str({});
    }
    const auto size = std::filesystem::file_size(std::filesystem::path(folder) / "cmpres8.dat");
    if (size != effectprogram::MAX_UPLOAD_SIZE)
        throw std::runtime_error("program of " + std::to_string(size) + " bytes");
    state.counters["program_bytes"] = static_cast<double>(size);
    state.counters["items"] = static_cast<double>(document::DocumentItems(doc).itemCount());
}
BENCHMARK(BM_CompileLargestProgram)->Unit(benchmark::kMillisecond);

// A long run of settings after the last text of a record: each setting looks
// ahead over the rest of the run, which must stay linear overall.
void BM_CompileRunOfSettings(benchmark::State& state) {
    document::Document doc;
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, 0));
    doc.append(document::TextItem{"A", 0});
    for (std::int64_t i = 0; i < state.range(0); ++i)
        doc.append(document::MarkerItem::standard(MarkerKind::Pause, 1));
    const lum::test::TempDir temp;
    const std::string folder = temp.path().string();
    std::ostringstream log;
    for (auto _ : state) {
        const document::DocumentItems items(doc);
        compiler::ConsoleHost host(log, folder, {});
        compiler::Compiler check(host);
        check.start(items);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileRunOfSettings)
    ->Arg(30000)
    ->Arg(270000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
