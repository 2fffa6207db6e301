#include "editor/calibration/window/form6.h"
#include "editor/compiler/window/form3.h"
#include "tests/support/fake_checked_editor.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using namespace lum;
using effectprogram::MarkerKind;

// 10 000 markers and 100 000 characters: 5 000 records of an output effect,
// a text of 20 characters and a pause.
document::Document largeDocument() {
    document::Document doc;
    for (int i = 0; i < 5000; ++i) {
        if (i % 50 == 0)
            doc.newParagraph();
        doc.append(document::MarkerItem::standard(MarkerKind::Effect, i % 20));
        doc.append(document::TextItem{"Бегущая строка 12345", 0});
        doc.append(document::MarkerItem::standard(MarkerKind::Pause, i % 18));
    }
    return doc;
}

// A whole check in the shown check window: the walk, both files, the
// progress bar and the events handled once per item.
void BM_CheckInWindow(benchmark::State& state) {
    const document::Document doc = largeDocument();
    lum::test::FakeCheckedEditor editor(doc);
    const lum::test::TempDir temp;
    calibration::TForm6 calibration(temp.path());
    compiler::TForm3 form(editor, calibration, temp.path());
    form.show();
    for (auto _ : state) {
        form.startCheck();
        if (!form.lastCheckSucceeded())
            throw std::runtime_error("the document did not compile");
    }
    state.counters["items"] = static_cast<double>(editor.items.itemCount());
}
BENCHMARK(BM_CheckInWindow)->Unit(benchmark::kMillisecond);

} // namespace
