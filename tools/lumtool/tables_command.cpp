// lumtool tables: prints the two font tables and the random order table.
#include "common/encoding/hex.h"
#include "emulator/fonts/fonts.h"
#include "emulator/interpreter/random_order.h"
#include "tools/lumtool/command.h"

#include <cstdio>
#include <string>

namespace {

using namespace lum::tool;

constexpr const char* kUsage =
    "usage: lumtool tables\n\n"
    "Prints, one table a line:\n"
    "  font0 HEX       the 2049 bytes of font 0 (width byte, then the glyphs)\n"
    "  font1 HEX       the 2049 bytes of font 1\n"
    "  order N N ...   the 664 numbers of the random order table\n";

// One output line without its line end, which the caller adds: the name, a space, then the whole
// table in hex.
std::string hexLine(const char* name, const lum::fonts::FontTable& table) {
    return std::string(name) + ' ' + lum::encoding::hexBytes(table);
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {});
    if (!a.positional.empty())
        throw UsageError("tables takes no arguments");
    // The whole output is gathered in memory first, so there is a single write to check and a
    // failure is reported in one place.
    std::string out = hexLine("font0", lum::fonts::fontTable(0)) + '\n';
    out += hexLine("font1", lum::fonts::fontTable(1)) + '\n';
    out += "order";
    for (std::uint16_t v : lum::interpreter::randomOrderTable())
        out += ' ' + std::to_string(v);
    out += '\n';
    // fwrite may only fill the stdio buffer, so a full disk or a closed pipe can first show at
    // fflush. Both are checked, or a cut-off table could still end with the success code.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("lumtool tables: cannot write to standard output\n", stderr);
        return kExitFailed;
    }
    return kExitOk;
}

const CommandRegistrar reg{
    {"tables", "print the font tables and the random order table", kUsage, run}};

} // namespace
