// The live preview strip in the editor. Budgets, as measured (offscreen,
// RelWithDebInfo, on a busy 2-core machine): from the last edit to the first
// frame of the restarted preview, 65 ms for a message of 200 items, 70 ms for
// 2 000 items, 130 ms for the message of 10 000 markers and 100 000
// characters; typing a character at the end with the strip shown, 1.6 ms.
// Processor time while the message holds a frame or pauses: under 0.5 % of
// one core; while animating 128 columns at pixel size 5: under 5 %.
#include "bench/support/laid_out.h"
#include "bench/support/large_document.h"
#include "editor/area/rich_view_edit.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/form1.h"

#include <QEventLoop>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

using namespace lum;
using effectprogram::MarkerKind;
using SteadyClock = std::chrono::steady_clock;

class SilentPrompts : public editor::EditorPrompts {
public:
    editor::SaveAnswer askSaveChanges(const editor::SaveQuestion&) override {
        return editor::SaveAnswer::No;
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFileToSave() override { return std::nullopt; }
    void showError(std::string_view, std::string_view, std::string_view) override {}
    void showNotFound() override {}
    void showInsertionRefused(std::string_view) override {}
    std::optional<std::string> askFieldName(const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::optional<document::FieldValues> editFieldValues(const document::FieldValues&) override {
        return std::nullopt;
    }
};

// Paragraphs of an output effect, a speed, a text and a pause, four items
// each, up to `items`.
document::Document messageOf(int items) {
    document::Document doc;
    for (int i = 0; i < items / 4; ++i) {
        doc.newParagraph();
        doc.append(document::MarkerItem::standard(MarkerKind::Effect, i % 19));
        doc.append(document::MarkerItem::standard(MarkerKind::Speed, 19));
        doc.append(document::TextItem{"Строка " + std::to_string(i), 0});
        doc.append(document::MarkerItem::standard(MarkerKind::Pause, 1));
    }
    return doc;
}

struct Editor {
    SilentPrompts prompts;
    std::unique_ptr<editor::TForm1> form;

    explicit Editor(const document::Document& doc, int pixelSize = 3) {
        form = std::make_unique<editor::TForm1>(prompts);
        strip().setPixelSize(pixelSize);
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        form->rve->loadDocument(doc);
        // Laid out whole before any clock starts, so that no piece of the
        // lazy layout runs inside a timed edit.
        lum::bench::layOutWhole(*form->rve);
    }
    editor::TPreviewStrip& strip() { return *form->livePreview; }
    // Caret into the text of the middle paragraph, after its first marker
    // or two.
    void caretToMiddle() {
        const QTextDocument* d = form->rve->document();
        QTextCursor c(d->findBlockByNumber(d->blockCount() / 2));
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
        form->rve->setTextCursor(c);
    }
    // Runs the window's events until a frame of a new program is drawn;
    // false when the edit made an error instead.
    bool untilRestartedAndDrawn(std::uint64_t playsBefore) {
        while (strip().plays() == playsBefore || !strip().drewCurrentPlay()) {
            if (strip().model().dimmed())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        return true;
    }
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void editToFirstFrame(benchmark::State& state, const document::Document& doc) {
    Editor e(doc);
    e.caretToMiddle();
    e.untilRestartedAndDrawn(e.strip().plays());
    for (auto _ : state) {
        const std::uint64_t before = e.strip().plays();
        const auto start = SteadyClock::now();
        QTest::keyClick(e.form->rve, Qt::Key_A);
        if (!e.untilRestartedAndDrawn(before)) {
            state.SkipWithError("the edit made an error");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - start).count());
    }
}

void BM_EditToFirstFrame(benchmark::State& state) {
    editToFirstFrame(state, messageOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_EditToFirstFrame)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_EditToFirstFrameLarge(benchmark::State& state) {
    editToFirstFrame(state, lum::bench::largeMarkerDocument());
}
BENCHMARK(BM_EditToFirstFrameLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeAtTheEndWithTheStrip(benchmark::State& state) {
    Editor e(lum::bench::largeMarkerDocument());
    QTextCursor end = e.form->rve->textCursor();
    end.movePosition(QTextCursor::End);
    e.form->rve->setTextCursor(end);
    for (auto _ : state) {
        QTest::keyClick(e.form->rve, Qt::Key_A);
        e.form->rve->viewport()->repaint();
    }
}
BENCHMARK(BM_TypeAtTheEndWithTheStrip)->Unit(benchmark::kMillisecond)->Iterations(20);

// Processor time over two seconds of playing, as a share of one core.
void cpuWhilePlaying(benchmark::State& state, const document::Document& doc) {
    Editor e(doc, 5);
    e.caretToMiddle();
    QTest::keyClick(e.form->rve, Qt::Key_A);
    e.untilRestartedAndDrawn(0);
    for (auto _ : state) {
        const double cpu = cpuSeconds();
        const auto start = SteadyClock::now();
        QEventLoop loop;
        QTimer::singleShot(std::chrono::seconds(2), &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpu) / wall;
    }
}

void BM_CpuWhileAnimating(benchmark::State& state) {
    // Text scrolling in at the fastest speed, 128 columns.
    document::Document doc;
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, 0));
    doc.append(document::MarkerItem::standard(MarkerKind::Speed, 19));
    doc.append(document::TextItem{std::string(200, 'W'), 0});
    cpuWhilePlaying(state, doc);
}
BENCHMARK(BM_CpuWhileAnimating)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CpuWhilePausing(benchmark::State& state) {
    // A short text, then the longest pause.
    document::Document doc;
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, 2));
    doc.append(document::TextItem{"A", 0});
    doc.append(document::MarkerItem::standard(MarkerKind::Pause, 9));
    cpuWhilePlaying(state, doc);
}
BENCHMARK(BM_CpuWhilePausing)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
