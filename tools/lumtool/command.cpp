/*
 * Keeps the list of subcommands and turns a command's arguments into an Args that the command then
 * queries. parseArgs sorts the arguments into positionals, values and flags; portOptions and
 * parseInteger check single options further. Wrong input leaves as UsageError, so commands need no
 * error codes for it.
 */
#include "tools/lumtool/command.h"

#include "editor/serial/net_error.h"
#include "editor/serial/port_address.h"

#include <algorithm>
#include <charconv>

namespace lum::tool {

// Built on the first call, so registrars in other files can add to it in whatever order their
// static objects are constructed.
std::vector<Command>& commands() {
    static std::vector<Command> all;
    return all;
}

std::optional<std::string> Args::value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// For "--port A --port B" this gives A and B, where value() gives only B.
std::vector<std::string> Args::all(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [option, value] : given)
        if (option == name)
            out.push_back(value);
    return out;
}

bool Args::flag(const std::string& name) const {
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

Args parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
               const std::vector<std::string>& flagOptions) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    Args out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Seen only where an option may stand: a value taken by ++i below never gets here, so in
        // "--date --help" the second word is the date.
        if (a == "--help" || a == "-h")
            throw HelpRequested();
        // An empty text, "-", "--" and words with a single dash such as "-5" count as positional.
        if (a.size() < 2 || a.compare(0, 2, "--") != 0 || a == "--") {
            out.positional.push_back(a);
            continue;
        }
        const auto eq = a.find('=');
        // Without "=" eq is npos, and substr then gives the whole argument.
        const std::string name = a.substr(0, eq);
        if (known(valueOptions, name)) {
            if (eq != std::string::npos) {
                // Splits at the first "=" only: "--data=a=b" gives "a=b", and "--data=" gives an
                // empty value, not an error.
                out.values[name] = a.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                out.values[name] = args[++i];
            } else {
                throw UsageError(name + " needs a value");
            }
            out.given.emplace_back(name, out.values[name]);
        } else if (known(flagOptions, name) && eq == std::string::npos) {
            out.flags.push_back(name);
        } else {
            // A flag written with a value, such as "--fast=1", ends here as well.
            throw UsageError("unknown option " + a);
        }
    }
    return out;
}

std::vector<std::string> portOptions(const Args& args) {
    const std::vector<std::string> ports = args.all("--port");
    if (ports.empty())
        throw UsageError("--port DEV is needed");
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].empty())
            throw UsageError("--port DEV is needed");
        // Searches only the ports before this one; reaching the end of that range means no
        // duplicate.
        if (std::find(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(i), ports[i]) !=
            ports.begin() + static_cast<std::ptrdiff_t>(i))
            throw UsageError("--port " + ports[i] + " is given twice");
        // A network address that is none is a wrong call, told before any
        // port is opened.
        try {
            // The parsed address is dropped; only whether it throws matters here.
            serial::ParsePortAddress(ports[i]);
        } catch (const serial::ENetError& e) {
            throw UsageError(e.what());
        }
    }
    return ports;
}

long long parseInteger(std::string_view option, std::string_view text, long long min,
                       long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it can't use, so "12x" leaves p before end and is
    // refused. A number too large for long long sets ec. Both limits are allowed values.
    if (text.empty() || ec != std::errc() || p != end || v < min || v > max) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ", not \"" + std::string(text) + "\"");
    }
    return v;
}

} // namespace lum::tool
