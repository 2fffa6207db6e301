// lumtool datadir: the data folder the programs of this folder use.
#include "common/datadir/data_folder.h"
#include "tools/lumtool/command.h"

#include <cstdio>

namespace {

using namespace lum::tool;

constexpr const char* kUsage =
    "usage: lumtool datadir\n\n"
    "Prints the data folder where the editor writes cmpres8.dat, cmpres.bak and\n"
    "sensor.ini and where the emulator plays from, making it when it does not exist:\n"
    "LUMCRAFT8_DATA_DIR when set; else the programs' own folder when you may write to\n"
    "it and they are not installed (under /usr or /opt, or beside the install's\n"
    "share/lumcraft8/installed); else $XDG_DATA_HOME/lumcraft8 (by default\n"
    "~/.local/share/lumcraft8).\n\n"
    "exit status: 0 printed; 1 no data folder can be had (the reason on stderr).\n";

// Only the path goes to stdout, as a single line, so a script can take the output as it stands.
int run(const std::vector<std::string>& argv) {
    // With no options known, whatever begins with "--" and has more after it is refused, apart
    // from --help.
    const Args args = parseArgs(argv, {});
    if (!args.positional.empty())
        throw UsageError("datadir takes no arguments");
    // Finding the folder may also mean making it, so this can fail on a call that is correct. That
    // is why the failure gives exit 1 and not the code for a wrong call.
    try {
        std::printf("%s\n", lum::datadir::dataFolder().c_str());
    } catch (const lum::datadir::DataFolderError& e) {
        std::fprintf(stderr, "lumtool datadir: %s\n", e.what());
        return kExitFailed;
    }
    return kExitOk;
}

const CommandRegistrar reg{
    {"datadir", "print the data folder the editor and the emulator use", kUsage, run}};

} // namespace
