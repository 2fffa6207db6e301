#pragma once

#include "editor/serial/connect.h"

#include <string>

namespace lum::serial {

// What went wrong with a network port, in plain words.
enum class NetProblem {
    BadAddress,     // not HOST:PORT
    NoSuchHost,     // the name is unknown
    LookupTimedOut, // the name lookup gave no answer within the limit
    Refused,        // nothing listens there
    NoAnswer,       // no connection, or no answer to the option, within the limit
    Dropped,        // the connection ended during the transfer
    OptionRefused,  // the server does not take the COM port option
    SettingRefused, // the server set other line settings than asked
    SpeaksTelnet,   // a socket:// address whose server announced Telnet
    StoppedTaking,  // the server took no byte for the limit
    Other,          // any other system error
};

// A network port failed. what() is the English sentence lumtool prints
// ("connection refused by 10.0.0.5:4001"); the link window words it in
// Russian from Problem(), Where() and Detail().
class ENetError : public EConnectError {
public:
    // `where`: the host (NoSuchHost, LookupTimedOut) or HOST:PORT;
    // `detail`: the system's text, the setting the server answered, or the
    // limit in seconds.
    ENetError(NetProblem problem, std::string where, std::string detail = {});

    NetProblem Problem() const { return problem_; }
    const std::string& Where() const { return where_; }
    const std::string& Detail() const { return detail_; }

private:
    NetProblem problem_;
    std::string where_;
    std::string detail_;
};

} // namespace lum::serial
