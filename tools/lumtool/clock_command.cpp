#include "command.h"
#include "editor/link/link_protocol.h"
#include "transfer_progress.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

using namespace lum::tool;
namespace link = lum::link;

// Fields of fixed width separated by `sep`: "2011-11-16" or "14:05:09".
bool ParseFields(const std::string& text, char sep, const int (&widths)[3], int (&out)[3]) {
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != sep)
                return false;
            ++pos;
        }
        const std::size_t end = pos + static_cast<std::size_t>(widths[i]);
        if (end > text.size())
            return false;
        auto [p, ec] = std::from_chars(text.data() + pos, text.data() + end, out[i]);
        if (ec != std::errc() || p != text.data() + end)
            return false;
        pos = end;
    }
    return pos == text.size();
}

link::ClockTime ParseClock(const std::string& date, const std::string& time) {
    int d[3] = {};
    int t[3] = {};
    if (!ParseFields(date, '-', {4, 2, 2}, d))
        throw UsageError("--date takes YYYY-MM-DD, not \"" + date + "\"");
    if (!ParseFields(time, ':', {2, 2, 2}, t))
        throw UsageError("--time takes HH:MM:SS, not \"" + time + "\"");
    const link::ClockTime c{d[0], d[1], d[2], t[0], t[1], t[2]};
    if (!link::IsValidClockTime(c))
        throw UsageError("no such date and time: " + date + " " + time);
    return c;
}

std::string Format(const link::ClockTime& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--port", "--date", "--time"});
    const auto port = a.value("--port");
    if (!port || port->empty())
        throw UsageError("--port DEV is needed");
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const auto date = a.value("--date");
    const auto time = a.value("--time");
    if (date.has_value() != time.has_value())
        throw UsageError("--date and --time go together");
    link::ClockSource source;
    if (date)
        source.fixed = ParseClock(*date, *time);

    TransferProgress progress("clock");
    lum::serial::TComm comm;
    link::ClockTransfer transfer;
    RunTransfer(progress, *port, [&] {
        transfer = link::SendClock(comm, *port, source, &progress);
        return transfer.result;
    });
    if (const std::size_t lost = progress.TimedOutWrites()) {
        std::cerr << "lumtool clock: sent " << Format(transfer.sent) << " to " << *port
                  << ", but the line held the data: " << lost
                  << " writes timed out, so the sign's clock may be set wrong\n";
        return EXIT_FAILED;
    }
    std::cout << "clock of the sign on " << *port << " set to " << Format(transfer.sent) << "\n";
    return EXIT_OK;
}

const CommandRegistrar reg{
    {"clock", "set the sign's clock",
     "usage: lumtool clock --port DEV [--date YYYY-MM-DD --time HH:MM:SS]\n\n"
     "Sets the clock of the sign on serial port DEV: a preamble of 1921 x 0x64,\n"
     "then year (modulo 100), month, day, hour, minute and second. Without\n"
     "--date and --time the computer's local clock is read once the preamble\n"
     "has gone out. Prints the date and time sent.\n\n"
     "Exit 1: the transfer failed or was stopped (Ctrl+C, SIGTERM, SIGHUP), or\n"
     "writes ran out of time while the line was held.\n",
     run}};

} // namespace
