/*
 * Hands `lumtool schedule` over to its subcommands. Each subcommand's file adds an entry to a
 * shared list while the program is starting, and run later looks up the first argument in that
 * list and calls the entry's function with the remaining arguments. This code names no subcommand
 * outside the usage text, so a new one needs only its registrar and its lines there.
 */
#include "tools/lumtool/schedule_command.h"

#include "tools/lumtool/command.h"

namespace lum::tool {

// The list is a local static, built at the first call. Registrars in other files run during static
// initialisation, whose order between files is not fixed, so a plain global could be used before
// it exists.
std::vector<ScheduleSubcommand>& scheduleSubcommands() {
    static std::vector<ScheduleSubcommand> all;
    return all;
}

namespace {

// The subcommands' usage lines come first: the manual's check reads the
// options of the first paragraph.
constexpr std::string_view kUsage =
    "usage: lumtool schedule check FILE [--from YYYY-MM-DDTHH:MM:SS] [--days N]\n"
    "       lumtool schedule run FILE [--state DB] [--http HOST:PORT]\n"
    "                                 [--now YYYY-MM-DDTHH:MM:SS]\n"
    "       lumtool schedule status [--state DB]\n"
    "\n"
    "Schedules: which message plays on which sign, when (a TOML file; see the\n"
    "manual page, lumtool(1), for its form).\n"
    "\n"
    "check: reads the schedule, loads the values of its [data] file and checks\n"
    "every document it names as the sign will get it (nothing is written), then\n"
    "prints per sign what plays from when to when over N days (default 7) from\n"
    "the given local time (default: now). Each line of a sign is\n"
    "\"  FROM  TO  DOCUMENT (show K)\", or \"-\" for a time when nothing is\n"
    "scheduled and the sign keeps what it holds; a schedule that changes too\n"
    "often to show whole is shown up to the line \"plan cut at TIME: ...\".\n"
    "Faults go to stderr, one a line: \"FILE:LINE: KEY: MESSAGE\", shows counted\n"
    "from 1 (show[1] is the first [[show]]).\n"
    "\n"
    "run: the sign service. Sends each sign the program of the document the\n"
    "schedule gives it now (compiled in memory with the values, nothing written)\n"
    "whenever it differs from the one the sign holds, all signs at once; a sign\n"
    "that fails is tried again after 30 s, then after twice the wait each time,\n"
    "at most 10 min. Sets each sign's clock at start and once a day. Reads the\n"
    "schedule again on SIGHUP and when its file changes (a file that no longer\n"
    "reads keeps the old schedule running; edited documents are read again\n"
    "then), compiles again the documents that use a changed value when the\n"
    "values file changes, and ends on SIGTERM or\n"
    "Ctrl+C, stopping a running transfer between two bytes. One line per action\n"
    "on stderr. DB (default: schedule-state.sqlite in the data folder) keeps\n"
    "what each sign holds (SHA-256 of its program), since when, and the last\n"
    "failure, so a restart sends nothing a sign already holds. --now starts the\n"
    "service's clock at that local time, running at real pace. --http HOST:PORT\n"
    "(or the file's [http] listen) is where the service's HTTP API and page\n"
    "listen; [mqtt] broker, user and password connect it to an MQTT broker.\n"
    "Both take notices (a text shown at once ahead of the schedule for a while)\n"
    "and field values (kept in the values file, taken at once).\n"
    "\n"
    "status: per sign, what it holds, since when, its port, when its clock was\n"
    "set and the last failure, read from DB while the service runs or not.\n"
    "\n"
    "exit status: check: 0 no fault, 1 a fault in the schedule or in a document\n"
    "it names; run: 0 stopped by a signal, 1 the schedule or DB cannot be used at\n"
    "start, or a front (HTTP, MQTT) cannot start; status: 0, or 1 when DB cannot\n"
    "be read; 2 a wrong call.\n";

int run(const std::vector<std::string>& args) {
    // The emptiness test has to come first, as args[0] does not exist for a bare `lumtool
    // schedule`.
    if (args.empty() || args[0].starts_with("-")) {
        // An option before any subcommand: say what is wrong with it first.
        std::vector<std::string> options;
        // Options of all subcommands are pooled, because it is not known which one was meant. An
        // option that several of them take, such as --state, is simply in the pool more than once.
        for (const auto& s : scheduleSubcommands())
            options.insert(options.end(), s.valueOptions.begin(), s.valueOptions.end());
        // Called only for the error it may throw; the parsed result is dropped. `lumtool schedule
        // --days` fails here for its missing value, while `lumtool schedule --days 3` parses and
        // goes on to the message about the missing subcommand.
        parseArgs(args, options);
        throw UsageError("no subcommand given");
    }
    // The name has to match exactly. For `check plan.toml --days 3` the subcommand receives
    // plan.toml, --days and 3, without its own name. Its exit status is returned as it is, and a
    // UsageError it throws passes through to the caller.
    for (const auto& s : scheduleSubcommands())
        if (s.name == args[0])
            return s.run(std::vector<std::string>(args.begin() + 1, args.end()));
    throw UsageError("unknown subcommand \"" + args[0] + "\"");
}

const CommandRegistrar reg{
    {"schedule", "check or run a schedule of messages for several signs", kUsage, run}};

} // namespace

} // namespace lum::tool
