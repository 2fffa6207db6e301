/*
 * Turns a network failure into one English sentence built from the kind of problem, the place and
 * a detail. ENetError hands that sentence to its base class and keeps the three parts, so a caller
 * can word the failure anew.
 */
#include "editor/serial/net_error.h"

namespace lum::serial {

namespace {

std::string English(NetProblem p, const std::string& where, const std::string& detail) {
    switch (p) {
    case NetProblem::BadAddress:
        return where + " is no network port address (" + detail + ")";
    case NetProblem::NoSuchHost:
        return "no such host: " + where;
    case NetProblem::LookupTimedOut:
        return "no answer from the name lookup of " + where + " within " + detail + " s";
    case NetProblem::Refused:
        return "connection refused by " + where;
    case NetProblem::NoAnswer:
        return "no answer from " + where + " within " + detail + " s";
    case NetProblem::Dropped:
        return "connection to " + where + " dropped";
    case NetProblem::OptionRefused:
        return where + " refused the COM port option (RFC 2217): not a serial device server "
                       "in RFC 2217 mode";
    case NetProblem::SettingRefused:
        // The settings asked for are fixed words here; only what the server answered comes in as
        // detail. Asking for other settings means changing this text too.
        return where + " set " + detail + " instead of 4800 baud 8N2 without handshake";
    case NetProblem::SpeaksTelnet:
        return where + " speaks Telnet (an RFC 2217 port), which would swallow every 0xFF byte: " +
               "use rfc2217://" + where + " as the port address";
    case NetProblem::StoppedTaking:
        return "the server " + where + " stopped taking data (nothing for " + detail + " s)";
    case NetProblem::Other:
        break;
    }
    return where + ": " + detail;
}

} // namespace

// The base is built before the members, so English() reads both strings before they are moved
// from.
ENetError::ENetError(NetProblem problem, std::string where, std::string detail)
    : EConnectError(English(problem, where, detail)), problem_(problem), where_(std::move(where)),
      detail_(std::move(detail)) {}

} // namespace lum::serial
