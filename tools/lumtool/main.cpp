#include "command.h"

#include <cstdio>
#include <exception>
#include <iostream>

using namespace lum::tool;

namespace {

void printOverview(std::ostream& out) {
    out << "usage: lumtool COMMAND [ARGS...]\n\n"
           "Scripts and checks for the LED moving-message sign.\n\ncommands:\n";
    for (const auto& c : commands())
        out << "  " << c.name << std::string(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ')
            << c.summary << "\n";
    out << "\n`lumtool COMMAND --help` tells more of one command.\n";
}

// Only the first argument is surely no option's value; parseArgs finds a
// later --help where an option may stand.
bool wantsHelp(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "--help" || args[0] == "-h");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printOverview(std::cerr);
        return EXIT_USAGE;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printOverview(std::cout);
        return EXIT_OK;
    }
    for (const auto& c : commands()) {
        if (c.name != name)
            continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        if (wantsHelp(args)) {
            std::cout << c.usage;
            return EXIT_OK;
        }
        try {
            return c.run(args);
        } catch (const HelpRequested&) {
            std::cout << c.usage;
            return EXIT_OK;
        } catch (const UsageError& e) {
            std::cerr << "lumtool " << name << ": " << e.what() << "\n\n" << c.usage;
            return EXIT_USAGE;
        } catch (const std::exception& e) {
            std::cerr << "lumtool " << name << ": " << e.what() << "\n";
            return EXIT_FAILED;
        }
    }
    std::cerr << "lumtool: unknown command \"" << name << "\"\n\n";
    printOverview(std::cerr);
    return EXIT_USAGE;
}
