// lumtool disasm: an effect program as text, one line per record or item.
#include "common/effectprogram/disassembler.h"
#include "emulator/interpreter/program_file.h"
#include "tools/lumtool/command.h"

#include <cstdio>
#include <stdexcept>

namespace {

using namespace lum::tool;

constexpr const char* kUsage =
    "usage: lumtool disasm PROGRAM\n\n"
    "Lists the effect program PROGRAM (a file path, such as cmpres8.dat) one line per\n"
    "record or item: its byte offset, its bytes in hex and what it means. Texts are\n"
    "decoded from Windows-1251 and quoted; bytes that print nothing are shown as \\xNN.\n\n"
    "exit status: 0 a whole program; 1 the program is cut off or malformed (it is\n"
    "listed up to the fault, and the last line says what is wrong and where); 2 a\n"
    "wrong call, or a file that cannot be read.\n";

// Reads the file, turns it into a listing, prints that and only then lets a fault decide the exit
// code, so a damaged program still shows its readable part.
int run(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "no PROGRAM given"
                                                 : "only one PROGRAM at a time");
    const auto file = lum::interpreter::readProgramFile(args.positional[0]);
    // Exit 2 keeps an unreadable file apart from a readable one with a malformed program, which
    // gives 1.
    if (!file.ok()) {
        std::fprintf(stderr, "lumtool disasm: %s: cannot read: %s\n", args.positional[0].c_str(),
                     file.problem().c_str());
        return kExitUsage;
    }
    const auto d = lum::effectprogram::disassemble(file.bytes);
    // Takes the file's bytes again besides the result, so both calls must get the same unchanged
    // bytes.
    const std::string text = lum::effectprogram::formatDisassembly(d, file.bytes);
    // Output is buffered, so a full disk may show only at the flush. Without it the command could
    // report success for a listing that was never written. main turns the exception into exit 1.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw std::runtime_error("cannot write the listing");
    return d.fault ? kExitFailed : kExitOk;
}

const CommandRegistrar reg{{"disasm", "list an effect program as text, item by item", kUsage, run}};

} // namespace
