// The editing area with a large document: 10 000 markers and 100 000
// characters must load, snapshot and save in well under a second each, and a
// typed character must reach the screen within one frame (16 ms).
#include "editor/app/rich_view_edit.h"
#include "editor/document/abc_file.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace lum;
using effectprogram::MarkerKind;

// `paragraphs` paragraphs sharing 10 000 markers and 100 000 characters in
// two styles: every marker is followed by a run of ten characters.
document::Document largeDocument(int paragraphs) {
    document::Document doc;
    const int inverse = doc.textStyleFor(image::kBlack, image::kRed);
    const int perParagraph = 10000 / paragraphs;
    for (int p = 0; p < paragraphs; ++p) {
        doc.newParagraph();
        for (int i = 0; i < perParagraph; ++i) {
            const int n = p * perParagraph + i;
            const MarkerKind kind = effectprogram::kAllMarkerKinds[static_cast<std::size_t>(n % 6)];
            doc.append(document::MarkerItem::standard(kind, n % 2));
            doc.append(document::TextItem{"Текст 1234", n % 3 == 0 ? inverse : 0});
        }
    }
    return doc;
}

void BM_Load(benchmark::State& state) {
    const document::Document doc = largeDocument(static_cast<int>(state.range(0)));
    lum::editor::TRichViewEdit area;
    area.resize(800, 600);
    for (auto _ : state) {
        area.loadDocument(doc);
        area.document()->documentLayout(); // laid out as the window shows it
        area.viewport()->repaint();
    }
}

void BM_Snapshot(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(area.snapshot());
}

void BM_Save(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(static_cast<int>(state.range(0))));
    const auto path = std::filesystem::temp_directory_path() /
                      ("lum_area_bench_" + std::to_string(::getpid()) + ".abc");
    for (auto _ : state)
        document::saveDocument(area.toDocument(), path);
    std::filesystem::remove(path);
}

// From the key press to the repainted area, typing at the document's end.
void BM_TypeAtEnd(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.resize(800, 600);
    area.show();
    area.loadDocument(largeDocument(static_cast<int>(state.range(0))));
    area.moveCursor(QTextCursor::End);
    area.ensureCursorVisible();
    area.viewport()->repaint();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&area, &press);
        area.viewport()->repaint();
    }
}

// `count` pictures of 64 x 8 pixels in one paragraph, each its own when
// `distinct`, else all the same picture.
document::Document pictureDocument(int count, bool distinct) {
    document::Document doc;
    doc.newParagraph();
    for (int n = 0; n < count; ++n) {
        image::Bitmap b(64, 8);
        const int seed = distinct ? n : 0;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 8; ++y)
                b.setPixel(x, y,
                           ((seed >> (x % 16)) ^ x ^ y) % 3 == 0 ? image::kRed : image::kBlack);
        }
        doc.append(document::PictureItem::fromBitmap(b));
    }
    return doc;
}

// Loads `doc` into an editing area and paints it, once an iteration; the
// items processed are the benchmark's first argument.
void loadRepeatedly(benchmark::State& state, const document::Document& doc) {
    lum::editor::TRichViewEdit area;
    area.resize(800, 600);
    for (auto _ : state) {
        area.loadDocument(doc);
        area.document()->documentLayout();
        area.viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadPictures(benchmark::State& state) {
    const document::Document doc =
        pictureDocument(static_cast<int>(state.range(0)), state.range(1) != 0);
    loadRepeatedly(state, doc);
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
}
BENCHMARK(BM_LoadEmptyParagraphs)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A marker inserted after typing: the document is measured again against
// the bounds of what can be opened before the marker goes in.
void BM_InsertMarkerAfterTyping(benchmark::State& state) {
    lum::editor::TRichViewEdit area;
    area.loadDocument(largeDocument(static_cast<int>(state.range(0))));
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
