/*
 * Sets the clock of one or several signs from the command line. run checks the whole call first,
 * so a wrong option ends in UsageError before anything is sent, and then fills a ClockSource,
 * whose fixed time stays unset when no date is given. One port is served here with a progress
 * display and warnings of its own; more than one go through SendToSigns. Either way the time
 * printed is the one the transfer reports as sent, not the one asked for.
 */
#include "common/datetime/date_time.h"
#include "editor/link/link_protocol.h"
#include "editor/link/port_problem.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/several_signs.h"
#include "tools/lumtool/transfer_progress.h"

#include <iostream>
#include <stdexcept>

namespace {

using namespace lum::tool;
namespace link = lum::link;

// The sign keeps the year as two digits, so only years it shows rightly
// are taken.
constexpr int kFirstYear = 2000;
// 2100 would go out as 0, just as 2000 does.
constexpr int kLastYear = 2099;

// Checks the date's form, then that it exists, then its year, and only then the time, so the first
// fault found is the one told. The parsed values are read only once their problem is ruled out.
// 2023-02-29 has the right form but is refused as no such date.
link::ClockTime ParseClock(const std::string& date, const std::string& time) {
    namespace dt = lum::datetime;
    const dt::Parsed<dt::Date> d = dt::parseDate(date);
    if (d.problem == dt::Problem::Form)
        throw UsageError("--date takes YYYY-MM-DD, not \"" + date + "\"");
    if (d.problem == dt::Problem::NoSuchDate)
        throw UsageError("--date: no such date " + date);
    if (d.value.year < kFirstYear || d.value.year > kLastYear)
        throw UsageError("--date takes a year from " + std::to_string(kFirstYear) + " to " +
                         std::to_string(kLastYear) + " (the sign keeps two digits), not " +
                         std::to_string(d.value.year));
    const dt::Parsed<dt::TimeOfDay> t = dt::parseTime(time);
    if (t.problem == dt::Problem::Form)
        throw UsageError("--time takes HH:MM:SS, not \"" + time + "\"");
    if (t.problem == dt::Problem::NoSuchTime)
        throw UsageError("--time: no such time of day " + time);
    // The values go in by position: date from year to day, then time from hour to second.
    return {d.value.year, d.value.month, d.value.day, t.value.hour, t.value.minute, t.value.second};
}

std::string Format(const link::ClockTime& c) {
    return lum::datetime::formatDateTime({{c.year, c.month, c.day}, {c.hour, c.minute, c.second}});
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--port", "--date", "--time"});
    const std::vector<std::string> ports = portOptions(a);
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const auto date = a.value("--date");
    const auto time = a.value("--time");
    // Past this check both are given or neither is, so testing date alone below is enough before
    // both are dereferenced.
    if (date.has_value() != time.has_value())
        throw UsageError("--date and --time go together");
    link::ClockSource source;
    if (date)
        source.fixed = ParseClock(*date, *time);

    // The exit code for several signs is the one SendToSigns returns; the checks further down
    // belong to the single port.
    if (ports.size() > 1)
        return SendToSigns(
            "clock", "the clock", false, ports,
            [&](lum::serial::TComm& comm, const std::string& port, link::TransferMonitor& monitor) {
                // The sends share one source, so a time given by option is the same for each sign.
                const link::ClockTransfer t = link::SendClock(comm, port, source, &monitor);
                return link::TransferJob::Result{t.result, t.sent};
            },
            [](const std::string& port, const link::TransferOutcome& outcome) {
                // clockSent is dereferenced without a test: this callback counts on an outcome
                // that holds a time.
                std::cout << "clock of the sign on " << port << " set to "
                          << Format(*outcome.clockSent) << "\n";
            });
    // portOptions throws on an empty list, so there is a first port.
    const std::string& port = ports.front();
    TransferProgress progress("clock");
    lum::serial::TComm comm;
    // Kept outside the lambda because RunTransfer is handed only the result, while the messages
    // below need the time sent.
    link::ClockTransfer transfer;
    RunTransfer(progress, port, false, [&] {
        transfer = link::SendClock(comm, port, source, &progress);
        return transfer.result;
    });
    // Bytes that came back only cause a warning; the exit code doesn't change.
    if (const std::size_t back = progress.BytesSentBack())
        std::cerr << "lumtool clock: warning: " << link::DescribeUnexpectedInputEnglish(port, back)
                  << "\n";
    // Timed-out writes turn the call into exit 1, and the line that reports the clock as set is
    // not printed.
    if (const std::size_t lost = progress.TimedOutWrites()) {
        std::cerr << "lumtool clock: sent " << Format(transfer.sent) << " to " << port
                  << ", but the line held the data: " << lost
                  << " writes timed out, so the sign's clock may be set wrong\n";
        return kExitFailed;
    }
    std::cout << "clock of the sign on " << port << " set to " << Format(transfer.sent) << "\n";
    return kExitOk;
}

const CommandRegistrar reg{
    {"clock", "set the sign's clock",
     "usage: lumtool clock --port DEV [--port DEV ...] [--date YYYY-MM-DD --time HH:MM:SS]\n\n"
     "Sets the clock of the sign on port DEV (a serial port, socket://HOST:PORT\n"
     "or rfc2217://HOST:PORT, as for upload): a preamble of 1921 x 0x64,\n"
     "then year (modulo 100), month, day, hour, minute and second. Without\n"
     "--date and --time the computer's local clock is read once the preamble\n"
     "has gone out. --date takes a year from 2000 to 2099: the sign keeps two\n"
     "digits. Prints the date and time sent.\n\n"
     "--port given more than once sets every sign's clock at the same time.\n\n"
     "Exit 1: the transfer failed or was stopped (Ctrl+C, SIGTERM, SIGHUP), or\n"
     "writes ran out of time while the line was held.\n",
     run}};

} // namespace
