#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The subcommands of lumtool. Each lives in its own file and registers itself
// with a static LUM_COMMAND object, so adding a command touches no other file.
namespace lum::tool {

// Exit codes shared by all commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the document has an error, a transfer failed, ...
inline constexpr int kExitUsage = 2;  // a wrong call, or a file that cannot be read or created

// A wrong call: main prints the message and the command's usage, exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `--help` or `-h` where an option may stand: main prints the command's
// usage. As the value of an option it is only a value.
class HelpRequested : public std::runtime_error {
public:
    HelpRequested() : std::runtime_error("help") {}
};

struct Command {
    std::string_view name;
    std::string_view summary; // one line for `lumtool --help`
    std::string_view usage;   // the whole `lumtool NAME --help` text
    int (*run)(const std::vector<std::string>& args);
};

std::vector<Command>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(const Command& c) { commands().push_back(c); }
};

// Options of one call. Value options take the next argument as it stands
// (even when it is empty or begins with "-") or the text after "=".
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // "--out-dir" -> "DIR"; the last one given
    std::vector<std::string> flags;            // "--fast"
    // Every value option as given, in order, for options that may be
    // given more than once ("--port A --port B").
    std::vector<std::pair<std::string, std::string>> given;

    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> all(const std::string& name) const;
    bool flag(const std::string& name) const;
};

// Throws UsageError for an unknown option or a value option without value,
// HelpRequested for --help or -h.
Args parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
               const std::vector<std::string>& flagOptions = {});

// Parses a whole decimal number within [min, max]; throws UsageError naming
// the option otherwise.
// The ports of --port, given once or more; each only once. Throws
// UsageError when none is given, or one is a network address that is none.
std::vector<std::string> portOptions(const Args& args);

long long parseInteger(std::string_view option, std::string_view text, long long min,
                       long long max);

} // namespace lum::tool
