// The editor with the large message: 10 000 markers and 100 000 characters.
// Budgets, as measured (offscreen, RelWithDebInfo, processor time on a busy
// 2-core machine): opening, to the window painted with the whole document
// laid out, 250 ms; checking (check window included) 115 ms; saving 80 ms;
// typing a character at the end, from key to repaint, 1.2 ms, and 2 ms while
// a recovery copy of the document is written; the recovery snapshot 40 ms.
#include "bench/support/laid_out.h"
#include "bench/support/large_document.h"
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/abc_file.h"
#include "editor/window/editor_session.h"
#include "editor/window/form1.h"
#include "editor/window/recovery_prompts.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QTest>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace lum;

struct Fixture {
    lum::test::TempDir temp;
    fs::path dir = temp.path();
    editor::test::FakePrompts prompts;
    fs::path file = dir / "large.abc";
    editor::TForm1 form{prompts};
    calibration::TForm6 form6;
    compiler::TForm3 form3;

    Fixture() : form6(dir, &form), form3(form, form6, dir, &form) {
        document::saveDocument(lum::bench::largeMarkerDocument(), file);
        form.setCheckWindow(&form3);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }

    // File > Open, choosing the large message in the dialog.
    void open() {
        prompts.openChoices.push_back(file);
        form.mitOpenClick();
    }
};

// From the command to the window painted with the whole document laid out.
void BM_Open(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.form.rve->document()->setModified(false);
        f.open();
        lum::bench::layOutWhole(*f.form.rve);
        f.form.repaint();
        QCoreApplication::processEvents();
    }
    if (!lum::bench::laidOut(*f.form.rve))
        state.SkipWithError("the document was not laid out");
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Check(benchmark::State& state) {
    Fixture f;
    f.open();
    for (auto _ : state) {
        f.form.menuCheckTextClick();
        QCoreApplication::processEvents();
    }
    if (!f.form3.lastCheckSucceeded())
        state.SkipWithError("the check failed");
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save(benchmark::State& state) {
    Fixture f;
    f.open();
    for (auto _ : state)
        f.form.mitSaveClick();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeAtTheEnd(benchmark::State& state) {
    Fixture f;
    f.open();
    lum::bench::layOutWhole(*f.form.rve);
    QTextCursor end = f.form.rve->textCursor();
    end.movePosition(QTextCursor::End);
    f.form.rve->setTextCursor(end);
    for (auto _ : state) {
        QTest::keyClick(f.form.rve, Qt::Key_A);
        f.form.rve->viewport()->repaint();
    }
}
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(20);

class NoRecovery : public editor::RecoveryPrompts {
public:
    recovery::OrphanDecision chooseOrphans(std::vector<recovery::OrphanCopy>) override {
        return {};
    }
    void showUnreadableCopy(std::string_view, std::string_view) override {}
    void restoreInAnotherEditor(const std::string&) override {}
    void showCopyFailure(std::string_view) override {}
};

// Typing while the writer thread turns the large document into its recovery
// copy and flushes it to disk: a copy is started before every key, and only
// the key (to repaint) is timed. The snapshot the window takes when the copy
// is due is BM_RecoverySnapshot.
void BM_TypeWhileTheRecoveryCopyIsWritten(benchmark::State& state) {
    Fixture f;
    NoRecovery noRecovery;
    f.form.startSession(f.dir, noRecovery);
    f.open();
    lum::bench::layOutWhole(*f.form.rve);
    QTextCursor end = f.form.rve->textCursor();
    end.movePosition(QTextCursor::End);
    f.form.rve->setTextCursor(end);
    QTest::keyClick(f.form.rve, Qt::Key_A);
    auto& keeper = f.form.session()->keeper();
    for (auto _ : state) {
        state.PauseTiming();
        keeper.writer().waitIdle();
        keeper.writeNow();
        state.ResumeTiming();
        QTest::keyClick(f.form.rve, Qt::Key_A);
        f.form.rve->viewport()->repaint();
    }
    keeper.writer().waitIdle();
    if (keeper.writer().lastFailure())
        state.SkipWithError("the recovery copy was not written");
}
BENCHMARK(BM_TypeWhileTheRecoveryCopyIsWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

// What taking a recovery copy costs the window's thread: the snapshot of the
// document handed to the writer.
void BM_RecoverySnapshot(benchmark::State& state) {
    Fixture f;
    NoRecovery noRecovery;
    f.form.startSession(f.dir, noRecovery);
    f.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.form.session()->snapshot());
}
BENCHMARK(BM_RecoverySnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
