/*
 * Checks a schedule file in stages and then prints what each sign plays over a span of days. The
 * file is read first, then its values are loaded, then its documents are checked with those
 * values; each stage needs the result of the one before, so the first stage with faults prints
 * them to stderr and ends the command. Only a schedule without faults reaches the plan, which goes
 * to stdout.
 */
#include "common/datetime/date_time.h"
#include "service/schedule/document_check.h"
#include "service/schedule/local_clock.h"
#include "service/schedule/matcher.h"
#include "service/schedule/schedule_reader.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/schedule_command.h"

#include <ctime>
#include <iostream>

namespace {

using namespace lum;

constexpr long long kMaxDays = 366;

// Goes through the wall clock, so every printed time is local time, as the plan's heading says.
std::string shownInstant(std::time_t instant) {
    return datetime::formatDateTime(schedule::dateTimeOf(schedule::wallClockAt(instant)));
}

// Every fault, one a line, as compilers print theirs.
int reportFaults(const std::vector<schedule::Fault>& faults) {
    for (const auto& f : faults)
        std::cerr << schedule::format(f) << "\n";
    return tool::kExitFailed;
}

void printPlan(const schedule::Schedule& s, std::time_t from, std::time_t until) {
    const schedule::Matcher matcher(s);
    std::cout << "from " << shownInstant(from) << " to " << shownInstant(until)
              << " (local time)\n";
    const auto spans = schedule::plan(matcher, from, until);
    // Looking at the first sign alone relies on a cut ending all signs at the same time, and
    // back() on each sign having a span. A schedule without signs skips the test.
    if (!spans.empty() && spans[0].back().to < until)
        std::cout << "plan cut at " << shownInstant(spans[0].back().to)
                  << ": the schedule changes too often to show it all\n";
    for (std::size_t sign = 0; sign < s.signs.size(); ++sign) {
        std::cout << "\n" << s.signs[sign].name << " (" << s.signs[sign].port << ")\n";
        for (const auto& span : spans[sign]) {
            std::cout << "  " << shownInstant(span.from) << "  " << shownInstant(span.to) << "  ";
            // kNoShow is not an index, so it is tested before shows is read. Indices count from 0
            // and the output from 1: index 0 prints as "show 1".
            if (span.show == schedule::kNoShow)
                std::cout << "-\n";
            else
                std::cout << s.shows[span.show].document << " (show " << span.show + 1 << ")\n";
        }
    }
}

int run(const std::vector<std::string>& args) {
    const tool::Args a = tool::parseArgs(args, {"--from", "--days"});
    if (a.positional.size() != 1)
        throw tool::UsageError(a.positional.empty() ? "no schedule file given"
                                                    : "only one schedule file at a time");
    const long long days =
        a.value("--days") ? tool::parseInteger("--days", *a.value("--days"), 1, kMaxDays) : 7;
    // Loads the time zone before --from is turned into an instant or any time is printed.
    tzset();
    std::time_t from = std::time(nullptr);
    if (auto text = a.value("--from")) {
        const auto parsed = datetime::parseDateTime(*text);
        if (!parsed.ok())
            throw tool::UsageError("--from needs a local time that exists, as "
                                   "YYYY-MM-DDTHH:MM:SS, not \"" +
                                   *text + "\"");
        from = schedule::instantOf(schedule::localMoment(parsed.value));
    }
    // The days are added to the schedule's own moment and the sum is turned back into an instant,
    // instead of adding seconds to from directly.
    const std::time_t until = schedule::instantOf(
        schedule::later(schedule::scheduleMomentAt(from), days * schedule::kSecondsPerDay), from);

    const schedule::ReadOutcome read = schedule::readSchedule(a.positional[0]);
    if (!read.ok())
        return reportFaults(read.faults);
    const schedule::Schedule& s = read.schedule;
    const schedule::LoadedValues values = schedule::loadValues(s);
    // Loading stops at one fault at most, wrapped in a list here to share the printing.
    if (values.fault)
        return reportFaults({*values.fault});
    const auto documentFaults = schedule::checkDocuments(s, values.values);
    if (!documentFaults.empty())
        return reportFaults(documentFaults);

    std::cout << a.positional[0] << ": " << s.signs.size() << " signs, " << s.shows.size()
              << " shows, every document compiles\n";
    printPlan(s, from, until);
    return tool::kExitOk;
}

const tool::ScheduleSubcommandRegistrar reg{{"check", {"--from", "--days"}, run}};

} // namespace
