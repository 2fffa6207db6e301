#pragma once

#include "editor/link/transfer_job.h"
#include "editor/serial/comm.h"

#include <functional>
#include <string>
#include <vector>

// One transfer to several signs at once, each on a thread of its own, so
// that a slow or dead sign holds up none of the others: a progress line per
// sign on stderr, then a summary. Ctrl+C (SIGTERM, SIGHUP) stops them all.
namespace lum::tool {

// What one sign's transfer does, on its own thread, with its own port.
using SignWork = std::function<link::TransferJob::Result(
    serial::TComm& comm, const std::string& port, link::TransferMonitor& monitor)>;

// What one sign got, for the caller's own line about it.
using SignDone = std::function<void(const std::string& port, const link::TransferOutcome&)>;

// `command` names the progress ("upload"), `thing` what the signs receive
// ("the program"), `program` whether it is a program (else a clock record).
// `done` runs for every sign that received it. Returns the exit code: 0
// when every sign received it, else 1.
int SendToSigns(const std::string& command, const std::string& thing, bool program,
                const std::vector<std::string>& ports, const SignWork& work,
                const SignDone& done = {});

} // namespace lum::tool
