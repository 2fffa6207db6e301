// "Стоп" during an upload: from the press to the end of the transfer with the
// port closed, as the link window sees it. The transfer stops before its next
// byte, so this must stay far below the half second a user would notice,
// whatever the line's speed.
#include "bench/link/watched_link.h"
#include "editor/link/link_controller.h"
#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "tests/support/pty_pair.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace std::chrono_literals;

void BM_StopDuringUpload(benchmark::State& state) {
    lum::test::PtyPair pty;
    lum::test::FarEndReader far(pty.FarFd());
    const lum::test::TempDir dir;
    lum::test::writeFile(dir.path() / "cmpres8.dat",
                         std::string(lum::link::kMaxProgramSize, '\x20'));

    lum::bench::WatchedLink watched(dir.path(), pty.DevicePath());
    lum::link::LinkController& link = watched.controller();
    for (auto _ : state) {
        // Stopped once bytes are on their way, as a user would.
        const std::size_t before = far.Count();
        link.btnUploadClick();
        if (far.WaitFor(before + 100, 30s).size() < before + 100) {
            state.SkipWithError("the upload did not start");
            break;
        }
        const auto pressed = std::chrono::steady_clock::now();
        link.CloseCommButtonClick();
        watched.watchToTheEnd();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count());
        if (link.PortOpen() || link.StatusText() != lum::link::texts::kStopped) {
            state.SkipWithError("the transfer did not end stopped with the port closed");
            break;
        }
    }
}
BENCHMARK(BM_StopDuringUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
