// The editing area with the large message (10 000 markers, 100 000
// characters). Budgets, as measured (offscreen, RelWithDebInfo, processor
// time on a busy 2-core machine): a load, laid out whole and painted,
// 150 ms with 10 markers a paragraph and 250 ms with all in one paragraph;
// a snapshot 90 ms; a save 150 ms; a marker inserted after typing 150 ms; a
// typed character, from key to repainted area, 3 ms at the end of a
// paragraph of 10 markers but 65 ms at the end of the one paragraph of all
// 10 000 (over one frame: the whole paragraph is laid out again). Pictures:
// 8 000 distinct ones load in 130 ms, 8 000 copies of one in 30 ms; 200 000
// empty paragraphs in 1.2 s.
#include "bench/support/laid_out.h"
#include "bench/support/large_document.h"
#include "editor/area/rich_view_edit.h"
#include "editor/document/abc_file.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using namespace lum;
using effectprogram::MarkerKind;

// The large message with 10 000 / `paragraphs` markers a paragraph.
document::Document largeDocument(std::int64_t paragraphs) {
    return lum::bench::largeMarkerDocument(static_cast<int>(10'000 / paragraphs));
}

// Loads `doc` into a shown editing area, lays it out whole and paints it,
// once an iteration.
void loadRepeatedly(benchmark::State& state, const document::Document& doc) {
    lum::editor::TRichViewEdit area;
    area.resize(800, 600);
    area.show();
    (void)QTest::qWaitForWindowExposed(&area);
    for (auto _ : state) {
        area.loadDocument(doc);
        lum::bench::layOutWhole(area);
    }
    if (!lum::bench::laidOut(area))
        state.SkipWithError("the document was not laid out");
}

void BM_Load(benchmark::State& state) {
    loadRepeatedly(state, largeDocument(state.range(0)));
}

void BM_Snapshot(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(area.snapshot());
}

void BM_Save(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(state.range(0)));
    const lum::test::TempDir temp;
    const auto path = temp.path() / "large.abc";
    for (auto _ : state)
        document::saveDocument(area.toDocument(), path);
}

// From the key press to the repainted area, typing at the document's end.
void BM_TypeAtEnd(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.resize(800, 600);
    area.show();
    (void)QTest::qWaitForWindowExposed(&area);
    area.loadDocument(largeDocument(state.range(0)));
    area.moveCursor(QTextCursor::End);
    area.ensureCursorVisible();
    lum::bench::layOutWhole(area);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&area, &press);
        area.viewport()->repaint();
    }
}

void BM_LoadPictures(benchmark::State& state) {
    loadRepeatedly(state, lum::bench::largePictureDocument(static_cast<int>(state.range(0)),
                                                           state.range(1) != 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1 000 to 8 000 pictures in one paragraph, distinct or all the same.
BENCHMARK(BM_LoadPictures)
    ->ArgsProduct({{1000, 2000, 4000, 8000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Empty paragraphs, as a document the editor saved may hold them.
void BM_LoadEmptyParagraphs(benchmark::State& state) {
    document::Document doc;
    for (std::int64_t p = 0; p < state.range(0); ++p)
        doc.newParagraph();
    loadRepeatedly(state, doc);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadEmptyParagraphs)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A marker inserted after typing: the document is measured again against
// the bounds of what can be opened before the marker goes in.
void BM_InsertMarkerAfterTyping(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(state.range(0)));
    area.moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&area, &press);
        area.insertMarker(MarkerKind::Speed, 3);
    }
}

// 1 000 paragraphs of ten markers, or the whole document in one paragraph.
BENCHMARK(BM_Load)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtEnd)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertMarkerAfterTyping)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
