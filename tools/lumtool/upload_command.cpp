/*
 * Reads one program file, sends it to one or several ports and turns the outcome into an exit
 * code. run() first settles what needs no port: a wrong call, or a file that is unreadable, too
 * large or empty. Several ports go to SendToSigns() with a callback that makes one transfer; a
 * single port goes through RunTransfer(), with the progress object as the transfer's monitor. The
 * registrar at the end ties run() to the command's name and help text.
 */
#include "editor/link/link_protocol.h"
#include "editor/link/port_problem.h"
#include "editor/link/program_file.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/several_signs.h"
#include "tools/lumtool/transfer_progress.h"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

using namespace lum::tool;
namespace link = lum::link;

int run(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--port"});
    const std::vector<std::string> ports = portOptions(a);
    if (a.positional.size() > 1)
        throw UsageError("one FILE at most");
    const std::string path = a.positional.empty() ? "cmpres8.dat" : a.positional[0];

    const link::ProgramFile file = link::ReadProgramFile(path);
    switch (file.status) {
    case link::ProgramFile::Status::Missing:
    case link::ProgramFile::Status::NotAFile:
    case link::ProgramFile::Status::Failed:
        std::cerr << "lumtool upload: " << path << ": cannot read: " << file.error << "\n";
        return kExitUsage;
    case link::ProgramFile::Status::TooLarge:
        throw std::runtime_error(path + ": more than the " + std::to_string(link::kMaxProgramSize) +
                                 " bytes the sign takes");
    case link::ProgramFile::Status::Read:
        break;
    }
    // Settled before a port is touched, so an empty file counts as success without the preamble
    // going out.
    if (file.bytes.empty()) {
        std::cerr << "lumtool upload: " << path << " is empty: nothing sent\n";
        return kExitOk;
    }
    if (ports.size() > 1)
        return SendToSigns(
            "upload", "the program", true, ports,
            [&](lum::serial::TComm& comm, const std::string& port, link::TransferMonitor& monitor) {
                return link::TransferJob::Result{
                    link::SendProgram(comm, port, file.bytes, &monitor), {}};
            });
    // front() needs portOptions() to have returned at least one port.
    const std::string& port = ports.front();
    // Declared before comm, so it is destroyed after it.
    TransferProgress progress("upload");
    lum::serial::TComm comm;
    // RunTransfer() throws on a connect error and on a cancel, so the checks below see only
    // transfers that ended otherwise.
    const std::string summary = RunTransfer(
        progress, port, true, [&] { return link::SendProgram(comm, port, file.bytes, &progress); });
    // Only a warning: bytes coming back leave the exit code as it is.
    if (const std::size_t back = progress.BytesSentBack())
        std::cerr << "lumtool upload: warning: " << link::DescribeUnexpectedInputEnglish(port, back)
                  << "\n";
    // The transfer ran to its end, yet bytes were lost on the way, so this counts as a failure and
    // the summary is not printed.
    if (const std::size_t lost = progress.TimedOutWrites()) {
        std::cerr << "lumtool upload: " << path << " sent to " << port
                  << ", but the line held the data: " << lost
                  << " writes timed out, so the sign may hold a damaged program\n";
        return kExitFailed;
    }
    std::cerr << "lumtool upload: sent " << path << " to " << port << ": " << summary << "\n";
    return kExitOk;
}

// The default file name and the exit codes are written out by hand in the help text; change them
// together with run().
const CommandRegistrar reg{
    {"upload", "send an effect program to the sign",
     "usage: lumtool upload --port DEV [--port DEV ...] [FILE]\n\n"
     "Sends the effect program FILE (default: cmpres8.dat in the current\n"
     "folder) to the sign on port DEV: a preamble of 1921 x 0x41, then the\n"
     "program, at 4800 baud 8N2. DEV is a serial port (ttyUSB0 or\n"
     "/dev/ttyUSB0) or a serial device server on the network:\n"
     "socket://HOST:PORT (raw TCP) or rfc2217://HOST:PORT (RFC 2217); an\n"
     "IPv6 address goes in brackets. Over the network the bytes are paced at\n"
     "the line's rate.\n"
     "--port given more than once sends to every sign at the same time, with\n"
     "a progress line per sign and a summary; exit 0 only when every sign\n"
     "received the program.\n"
     "Progress goes to stderr; Ctrl+C (or SIGTERM, SIGHUP) stops between two\n"
     "bytes and closes the port.\n"
     "A file above 540672 bytes is refused; an empty file sends nothing.\n\n"
     "Exit 0: sent. Exit 1: the transfer failed or was stopped, or writes ran\n"
     "out of time while the line was held (the sign may hold a damaged\n"
     "program). Exit 2: a wrong call, or FILE cannot be read.\n",
     run}};

} // namespace
