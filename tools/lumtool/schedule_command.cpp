#include "tools/lumtool/schedule_command.h"

#include "tools/lumtool/command.h"

namespace lum::tool {

std::vector<ScheduleSubcommand>& scheduleSubcommands() {
    static std::vector<ScheduleSubcommand> all;
    return all;
}

namespace {

// The subcommands' usage lines come first: the manual's check reads the
// options of the first paragraph.
constexpr std::string_view kUsage =
    "usage: lumtool schedule check FILE [--from YYYY-MM-DDTHH:MM:SS] [--days N]\n"
    "\n"
    "Schedules: which message plays on which sign, when (a TOML file; see the\n"
    "manual page, lumtool(1), for its form).\n"
    "\n"
    "check: reads the schedule, loads the values of its [data] file and checks\n"
    "every document it names as the sign will get it (nothing is written), then\n"
    "prints per sign what plays from when to when over N days (default 7) from\n"
    "the given local time (default: now). Each line of a sign is\n"
    "\"  FROM  TO  DOCUMENT (show K)\", or \"-\" for a time when nothing is\n"
    "scheduled and the sign keeps what it holds. Faults go to stderr, one a line:\n"
    "\"FILE:LINE: KEY: MESSAGE\", shows counted from 1 (show[1] is the first\n"
    "[[show]]).\n"
    "\n"
    "exit status: 0 no fault; 1 a fault in the schedule or in a document it names;\n"
    "2 a wrong call.\n";

int run(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) {
        // An option before any subcommand: say what is wrong with it first.
        std::vector<std::string> options;
        for (const auto& s : scheduleSubcommands())
            options.insert(options.end(), s.valueOptions.begin(), s.valueOptions.end());
        parseArgs(args, options);
        throw UsageError("no subcommand given");
    }
    for (const auto& s : scheduleSubcommands())
        if (s.name == args[0])
            return s.run(std::vector<std::string>(args.begin() + 1, args.end()));
    throw UsageError("unknown subcommand \"" + args[0] + "\"");
}

const CommandRegistrar reg{
    {"schedule", "check a schedule of messages for several signs", kUsage, run}};

} // namespace

} // namespace lum::tool
