/*
 * Binds the two transfers of a SignLink to the serial component. Each call makes its own TComm on
 * the caller's thread, so transfers share no port object and none outlives its transfer; the
 * result is passed back unchanged.
 */
#include "service/runner/sign_link.h"

#include "editor/serial/comm.h"

namespace lum::service {

SignLink PortLink() {
    SignLink l;
    l.sendProgram = [](const std::string& port, std::span<const std::uint8_t> program,
                       link::TransferMonitor& monitor) {
        // The port belongs to the transfer's thread from opening to closing.
        serial::TComm comm;
        return link::SendProgram(comm, port, program, &monitor);
    };
    l.sendClock = [](const std::string& port, const std::function<link::ClockTime()>& now,
                     link::TransferMonitor& monitor) {
        serial::TComm comm;
        return link::SendClock(comm, port, link::ClockSource{{}, now}, &monitor);
    };
    return l;
}

} // namespace lum::service
