#include "common/datetime/date_time.h"
#include "service/schedule/local_clock.h"
#include "service/schedule/matcher.h"
#include "service/schedule/schedule_reader.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace lum;
using namespace lum::schedule;

constexpr int kSigns = 1000;
constexpr int kEntries = 20;

// The entries of one sign, or of all: mornings on weekdays, nights over
// midnight, dated entries, entries without times, mixed priorities; none
// matches at the moment decided, so every sign walks all its entries.
Show entry(int k) {
    Show show;
    show.document = "d" + std::to_string(k) + ".abc";
    show.days = static_cast<std::uint8_t>(k % 3 == 0 ? 0x1f : 0x60);
    if (k % 4 != 3) {
        show.from = (k % 12) * 3600;
        show.to = (k % 5 == 0) ? 2 * 3600 : show.from.value() + 1800;
        if (show.from == show.to)
            show.to = show.from.value() + 60;
    }
    if (k % 2 == 0)
        show.firstDate = datetime::Date{2027, 1 + k % 12, 1};
    show.priority = k % 3;
    return show;
}

Schedule manySigns(bool sharedEntries) {
    Schedule s;
    for (int i = 0; i < kSigns; ++i)
        s.signs.push_back({"s" + std::to_string(i), "/dev/null", {}, 0});
    if (sharedEntries) {
        for (int k = 0; k < kEntries; ++k) {
            Show show = entry(k);
            for (int i = 0; i < kSigns; ++i)
                show.signs.push_back(static_cast<std::size_t>(i));
            s.shows.push_back(show);
        }
    } else {
        for (int i = 0; i < kSigns; ++i) {
            for (int k = 0; k < kEntries; ++k) {
                Show show = entry(k + i);
                show.signs = {static_cast<std::size_t>(i)};
                s.shows.push_back(show);
            }
        }
    }
    return s;
}

const LocalMoment kMoment =
    localMoment(datetime::parseDateTime("2027-06-05T23:45:00").value); // a Saturday

// What 1000 signs play at one moment, each with 20 entries of its own (20000
// entries in all).
void BM_Decide1000SignsOwnEntries(benchmark::State& state) {
    const Schedule s = manySigns(false);
    const Matcher matcher(s);
    Decision out;
    for (auto _ : state) {
        matcher.decide(kMoment, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Decide1000SignsOwnEntries)->Unit(benchmark::kMicrosecond);

// The same with 20 entries that all 1000 signs share.
void BM_Decide1000SignsSharedEntries(benchmark::State& state) {
    const Schedule s = manySigns(true);
    const Matcher matcher(s);
    Decision out;
    for (auto _ : state) {
        matcher.decide(kMoment, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Decide1000SignsSharedEntries)->Unit(benchmark::kMicrosecond);

// A week's plan of 1000 signs with 20 entries each, as `schedule check`
// prints it: every change found and converted to absolute time.
void BM_PlanAWeek1000Signs(benchmark::State& state) {
    const Schedule s = manySigns(false);
    const Matcher matcher(s);
    const std::time_t from = instantOf(kMoment);
    const std::time_t until = from + 7 * kSecondsPerDay;
    for (auto _ : state)
        benchmark::DoNotOptimize(plan(matcher, from, until));
}
BENCHMARK(BM_PlanAWeek1000Signs)->Unit(benchmark::kMillisecond);

// Reading a file of the most entries allowed.
void BM_ReadLargestSchedule(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text +=
            "[signs.s" + std::to_string(i) + "]\nport = \"/dev/ttyS" + std::to_string(i) + "\"\n";
    for (std::size_t k = 0; k < kMaxShows; ++k)
        text += "[[show]]\ndocument = \"d.abc\"\nsigns = [\"s" + std::to_string(k % 100) +
                "\"]\ndays = [\"mon\", \"fri\"]\nfrom = \"08:00\"\nto = \"12:30\"\n";
    for (auto _ : state) {
        const ReadOutcome read = parseSchedule(text, "s.toml");
        if (!read.ok())
            state.SkipWithError(format(read.faults.front()).c_str());
        benchmark::DoNotOptimize(read.schedule.shows.data());
    }
}
BENCHMARK(BM_ReadLargestSchedule)->Unit(benchmark::kMillisecond);

} // namespace
