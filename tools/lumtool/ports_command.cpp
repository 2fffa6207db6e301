/*
 * Prints the names of the system's serial ports to stdout, one a line, in the order the link
 * library returns them.
 */
#include "editor/link/port_list.h"
#include "tools/lumtool/command.h"

#include <iostream>

namespace {

using namespace lum::tool;

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {});
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const auto names = lum::link::SerialPortNames();
    // Having no ports is not a failure: the note goes to stderr, stdout stays empty for scripts
    // and the exit code is still 0.
    if (names.empty())
        std::cerr << "lumtool ports: the system lists no serial ports\n";
    for (const auto& name : names)
        std::cout << name << "\n";
    return kExitOk;
}

const CommandRegistrar reg{{"ports", "list the serial ports",
                            "usage: lumtool ports\n\n"
                            "Prints the system's serial ports (from sysfs), one a line, sorted\n"
                            "without regard to case; each name works as --port DEV.\n",
                            run}};

} // namespace
