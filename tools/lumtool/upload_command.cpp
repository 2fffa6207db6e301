#include "command.h"
#include "editor/link/link_protocol.h"
#include "transfer_progress.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

using namespace lum::tool;
namespace link = lum::link;

std::vector<std::uint8_t> ReadProgram(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open: " + std::strerror(errno));
    // A folder opens as a stream too: the file system tells the size, or why
    // there is none.
    std::error_code ec;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
    if (ec)
        throw std::runtime_error(path + ": cannot read: " + ec.message());
    if (size > link::MAX_PROGRAM_SIZE)
        throw std::runtime_error(path + ": " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(link::MAX_PROGRAM_SIZE) + " the sign takes");
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw std::runtime_error(path + ": cannot read: " + std::strerror(errno));
    return bytes;
}

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--port"});
    const auto port = a.value("--port");
    if (!port || port->empty())
        throw UsageError("--port DEV is needed");
    if (a.positional.size() > 1)
        throw UsageError("one FILE at most");
    const std::string path = a.positional.empty() ? "cmpres8.dat" : a.positional[0];

    const std::vector<std::uint8_t> program = ReadProgram(path);
    if (program.empty()) {
        std::cerr << "lumtool upload: " << path << " is empty: nothing sent\n";
        return EXIT_OK;
    }
    TransferProgress progress("upload");
    lum::serial::TComm comm;
    const std::string summary = RunTransfer(
        progress, *port, [&] { return link::SendProgram(comm, *port, program, &progress); });
    std::cerr << "lumtool upload: sent " << path << " to " << *port << ": " << summary << "\n";
    return EXIT_OK;
}

const CommandRegistrar reg{{"upload", "send an effect program to the sign",
                            "usage: lumtool upload --port DEV [FILE]\n\n"
                            "Sends the effect program FILE (default: cmpres8.dat in the current\n"
                            "folder) to the sign on serial port DEV (ttyUSB0 or /dev/ttyUSB0):\n"
                            "a preamble of 1921 x 0x41, then the program, at 4800 baud 8N2.\n"
                            "Progress goes to stderr; Ctrl+C stops between two bytes.\n"
                            "A file above 540672 bytes is refused; an empty file sends nothing.\n",
                            run}};

} // namespace
