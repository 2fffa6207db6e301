#include "common/version/version.h"
#include "editor/document/abc_file.h"
#include "tools/lumtool/command.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

using namespace lum::tool;

namespace {

void printOverview(std::ostream& out) {
    out << "usage: lumtool COMMAND [ARGS...]\n"
           "       lumtool --help | --version\n\n"
           "Scripts and checks for the LED moving-message sign.\n\ncommands:\n";
    for (const auto& c : commands())
        out << "  " << c.name << std::string(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ')
            << c.summary << "\n";
    out << "\n`lumtool COMMAND --help` tells more of one command.\n";
}

// Address space set aside at start and given back at the first allocation
// that fails: the std::bad_alloc then thrown unwinds through destructors that
// need memory themselves, and without it they would end the process with an
// abort instead of the "out of memory" message. The JSON library's clean-up
// moves an array's elements (16 bytes each) into a stack of its own, so the
// reserve holds that for the most values a document may have, and more. The
// pages are never touched: they cost no memory, only address space.
char* gReserve = nullptr;
constexpr std::size_t kReserveBytes =
    lum::document::kMaxDocumentValues * 16 + std::size_t{8} * 1024 * 1024;

void outOfMemory() {
    if (gReserve == nullptr)
        throw std::bad_alloc();
    delete[] gReserve;
    gReserve = nullptr;
    throw std::bad_alloc();
}

// Only the first argument is surely no option's value; parseArgs finds a
// later --help where an option may stand.
bool wantsHelp(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "--help" || args[0] == "-h");
}

} // namespace

int main(int argc, char** argv) {
    gReserve = new char[kReserveBytes];
    std::set_new_handler(outOfMemory);
    if (lum::version::answerVersion("lumtool", argc, argv, std::cout))
        return kExitOk;
    if (argc < 2) {
        printOverview(std::cerr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printOverview(std::cout);
        return kExitOk;
    }
    for (const auto& c : commands()) {
        if (c.name != name)
            continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        if (wantsHelp(args)) {
            std::cout << c.usage;
            return kExitOk;
        }
        try {
            return c.run(args);
        } catch (const HelpRequested&) {
            std::cout << c.usage;
            return kExitOk;
        } catch (const UsageError& e) {
            std::cerr << "lumtool " << name << ": " << e.what() << "\n\n" << c.usage;
            return kExitUsage;
        } catch (const std::bad_alloc&) {
            // Not a fault of the document or of a transfer: exit 1 keeps that
            // meaning. The message is written without taking memory.
            std::fputs("lumtool ", stderr);
            std::fputs(name.c_str(), stderr);
            std::fputs(": out of memory\n", stderr);
            return kExitUsage;
        } catch (const std::exception& e) {
            std::cerr << "lumtool " << name << ": " << e.what() << "\n";
            return kExitFailed;
        }
    }
    std::cerr << "lumtool: unknown command \"" << name << "\"\n\n";
    printOverview(std::cerr);
    return kExitUsage;
}
