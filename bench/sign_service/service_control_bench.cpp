// What the fronts ask of a running service.
//
// From a front's SetValue to the first byte of the new program leaving for
// a sign whose document uses the field: the control's queue, the loop's
// wake-up, the values file written and flushed, the document compiled
// again and the sign's transfer thread started. 200 signs, half of them
// showing the field; the link is a fake that notes when a program's first
// byte would go.
//
// Signs() for 1000 signs, while the loop runs: a copy of the published
// state, as each GET /api/signs makes.
#include "service/runner/service_control.h"
#include "service/runner/service_loop.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace lum::service;
using Steady = std::chrono::steady_clock;

constexpr int kSigns = 200;

class FirstByte {
public:
    SignLink Link() {
        SignLink l;
        l.sendProgram = [this](const std::string&, std::span<const std::uint8_t>,
                               lum::link::TransferMonitor&) {
            std::lock_guard lock(mutex_);
            times_.push_back(Steady::now());
            changed_.notify_all();
            return lum::link::TransferResult::Completed;
        };
        l.sendClock = [](const std::string&, const std::function<lum::link::ClockTime()>& now,
                         lum::link::TransferMonitor&) {
            return lum::link::ClockTransfer{lum::link::TransferResult::Completed, now()};
        };
        return l;
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return times_.size();
    }
    // The moment the first program after `seen` programs went.
    Steady::time_point After(std::size_t seen) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return times_.size() > seen; });
        return times_[seen];
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Steady::time_point> times_;
};

std::string Document(const std::string& item) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )" +
           item + "]}]}";
}

// Round trips through the loop until it has nothing left to collect.
void Idle(ServiceControl& control) {
    for (int i = 0; i < 3; ++i)
        control.PostNotice("no-such-sign", {});
}

void BM_SetValueToFirstByte(benchmark::State& state) {
    lum::test::TempDir dir;
    lum::test::writeFile(dir.path() / "usd.abc",
                         Document(R"({"type": "field", "name": "usd", "style": 0})"));
    lum::test::writeFile(dir.path() / "text.abc", Document(R"({"type": "text", "text": "T"})"));
    lum::test::writeFile(dir.path() / "fields.json", R"({"usd": "0"})");
    lum::test::ScheduleFile file;
    for (int i = 0; i < kSigns; ++i) {
        const std::string name = "s" + std::to_string(i);
        file.current.signs.push_back({name, "port-" + name});
        file.current.entries.push_back({name, dir.path() / (i % 2 == 0 ? "usd.abc" : "text.abc")});
    }
    file.current.values = dir.path() / "fields.json";

    ServiceWaiter waiter;
    StateStore store(dir.path() / "state.sqlite", StateStore::Access::Writer);
    RunningClock clock;
    FirstByte signs;
    std::ostringstream log;
    ServiceSetup setup;
    setup.scheduleFile = dir.path() / "schedule.toml";
    setup.load = file.Loader();
    setup.state = &store;
    setup.clock = &clock;
    setup.link = signs.Link();
    setup.log = &log;
    setup.wake = [&waiter] { waiter.Wake(); };
    SignService service(setup);
    if (!service.Start()) {
        state.SkipWithError("the service did not start");
        return;
    }
    ServiceControl control([&waiter] { waiter.Wake(); });
    std::thread loop([&] { RunService(service, waiter, clock, setup.scheduleFile, &control); });
    // Every sign has its first program before the measure starts.
    while (signs.Count() < static_cast<std::size_t>(kSigns))
        signs.After(signs.Count());
    Idle(control);

    int value = 0;
    for (auto _ : state) {
        const std::size_t seen = signs.Count();
        const Steady::time_point start = Steady::now();
        if (!control.SetValue("usd", std::to_string(++value))) {
            state.SkipWithError("SetValue refused");
            break;
        }
        const Steady::time_point first = signs.After(seen);
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
        // The other signs' transfers end and the loop has written their
        // state before the next value: a request the loop refuses at once
        // comes back only when it is idle again.
        while (signs.Count() < seen + kSigns / 2)
            signs.After(signs.Count());
        Idle(control);
    }
    kill(getpid(), SIGTERM);
    loop.join();
}
BENCHMARK(BM_SetValueToFirstByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SignsOf1000(benchmark::State& state) {
    lum::test::TempDir dir;
    lum::test::writeFile(dir.path() / "text.abc", Document(R"({"type": "text", "text": "T"})"));
    lum::test::ScheduleFile file;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "sign-" + std::to_string(i);
        file.current.signs.push_back({name, "rfc2217://sign-" + std::to_string(i) + ":2217"});
        file.current.entries.push_back({name, dir.path() / "text.abc"});
    }
    StateStore store(dir.path() / "state.sqlite", StateStore::Access::Writer);
    RunningClock clock;
    FirstByte signs;
    std::ostringstream log;
    ServiceSetup setup;
    setup.scheduleFile = dir.path() / "schedule.toml";
    setup.load = file.Loader();
    setup.state = &store;
    setup.clock = &clock;
    setup.link = signs.Link();
    setup.log = &log;
    SignService service(setup);
    if (!service.Start()) {
        state.SkipWithError("the service did not start");
        return;
    }
    ServiceControl control([] {});
    service.Step();
    control.Publish(service);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.Signs());
    service.Stop();
}
BENCHMARK(BM_SignsOf1000)->Unit(benchmark::kMicrosecond);

} // namespace
