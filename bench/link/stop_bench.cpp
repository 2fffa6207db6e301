// "Стоп" during an upload: from the press to the end of the transfer with the
// port closed, as the link window sees it. The transfer stops before its next
// byte, so this must stay far below the half second a user would notice,
// whatever the line's speed.
#include "editor/link/link_controller.h"
#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recorded_link_prompts.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

void BM_StopDuringUpload(benchmark::State& state) {
    lum::test::PtyPair pty;
    lum::test::FarEndReader far(pty.FarFd());
    const lum::test::TempDir dir;
    lum::test::writeFile(dir.path() / "cmpres8.dat",
                         std::string(lum::link::kMaxProgramSize, '\x20'));

    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    lum::test::RecordedPrompts prompts;
    lum::link::LinkController link({}, dir.path(), prompts, [&] {
        std::lock_guard lock(mutex);
        wake = true;
        woken.notify_all();
    });
    link.FormCreate({}, {});
    link.ComboBox1Change(pty.DevicePath());
    link.SetCheckBeforeUpload(false);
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
        while (link.TransferRunning()) {
            std::unique_lock lock(mutex);
            woken.wait_for(lock, lum::link::LinkController::kPollInterval, [&] { return wake; });
            wake = false;
            lock.unlock();
            link.Poll();
        }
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
