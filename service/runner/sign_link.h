#pragma once

#include "editor/link/link_protocol.h"
#include "editor/link/transfer_monitor.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// How the service reaches a sign: a program or a clock record to a port, on
// the caller's thread, reporting to the monitor (which also stops it between
// two bytes). The real one opens the port for the one transfer; tests give
// fakes.
namespace lum::service {

struct SignLink {
    std::function<link::TransferResult(const std::string& port,
                                       std::span<const std::uint8_t> program,
                                       link::TransferMonitor& monitor)>
        sendProgram;
    std::function<link::ClockTransfer(const std::string& port,
                                      const std::function<link::ClockTime()>& now,
                                      link::TransferMonitor& monitor)>
        sendClock;
};

// Through the serial component: a local port or a serial device server.
SignLink PortLink();

} // namespace lum::service
