// Reading a source document costs time in proportion to its text, whatever
// its shape: the largest document accepted (as many values as a document may
// hold) reads in seconds, and the shapes that pile many small objects into
// one array read no slower for each object than a few objects do.
#include "editor/document/abc_file.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace lum;

const std::string kHead = R"({"format": "lumcraft8-source", "version": 1, )";

// `n` copies of `item`, comma-separated.
std::string repeated(const std::string& item, std::size_t n) {
    std::string out;
    out.reserve(n * (item.size() + 1));
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            out += ',';
        out += item;
    }
    return out;
}

// Empty objects under a key the reader ignores.
std::string emptyObjects(std::size_t n) {
    return kHead + R"("paragraphs": [], "x": [)" + repeated("{}", n) + "]}";
}

std::string emptyParagraphs(std::size_t n) {
    return kHead + R"("paragraphs": [)" + repeated(R"({"style":0,"items":[]})", n) + "]}";
}

// Markers as the editor saves them, each naming its entries.
std::string markersInOneParagraph(std::size_t n) {
    const std::string marker =
        R"({"type":"marker","class":"TFontComboBox","selected":1,"items":["Шрифт 1","Шрифт 2"],"width":129})";
    return kHead + R"("paragraphs": [{"style":0,"items":[)" + repeated(marker, n) + "]}]}";
}

// One-character text items, four values each, up to the most values a
// document may hold, a thousand items a paragraph.
std::string largestDocument() {
    const std::string item = R"({"type":"text","text":"a","style":0})";
    const std::string paragraph = R"({"style":0,"items":[)" + repeated(item, 1000) + "]}";
    const std::size_t perParagraph = 3 + 4 * 1000;
    const std::size_t paragraphs = (document::kMaxDocumentValues - 8) / perParagraph;
    return kHead + R"("paragraphs": [)" + repeated(paragraph, paragraphs) + "]}";
}

template <std::string (*Shape)(std::size_t)> void BM_Read(benchmark::State& state) {
    const std::string text = Shape(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(document::parseDocument(text, "bench.abc"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadLargestDocument(benchmark::State& state) {
    const std::string text = largestDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document::parseDocument(text, "bench.abc"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Read<emptyObjects>)
    ->Name("BM_ReadEmptyObjects")
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<emptyParagraphs>)
    ->Name("BM_ReadEmptyParagraphs")
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<markersInOneParagraph>)
    ->Name("BM_ReadMarkersInOneParagraph")
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
