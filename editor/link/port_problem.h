#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

// What went wrong with a port, in the user's terms: the serial component
// names the system call that failed, the user wants to know whether the port
// is missing, taken or no port at all.
namespace lum::link {

enum class PortProblem {
    NoSuchPort,
    InUse,
    NoPermission,
    NotAPort,
    SettingsRefused, // a port that cannot run 4800 baud 8N2
    Unplugged,       // stopped answering during the transfer
    Other,
};

// From the system's error code and the call that failed.
PortProblem ClassifyPortError(int code, const std::string& function);

// How far a transfer had come when it failed: a network connection that
// dropped or stopped taking data says how much the sign got.
struct TransferReach {
    std::size_t sent = 0;
    std::size_t total = 0;
    bool program = true; // a program, else a clock record
};

// One line for lumtool: "/dev/null is not a serial port (Error 25 ...)".
// `error` is what the transfer raised; a network port's error is its own
// sentence ("connection refused by 10.0.0.5:4001"); anything else is told
// as it stands.
std::string DescribePortErrorEnglish(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach = {});

// The link window's message: "Порт /dev/ttyS1 занят другой программой.",
// then the system's detail on a line of its own.
std::string DescribePortErrorRussian(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach = {});

// A network port's server that sent `count` bytes back during a transfer,
// though the sign never answers: maybe no raw port of the sign's line.
std::string DescribeUnexpectedInputEnglish(const std::string& port, std::size_t count);
std::string DescribeUnexpectedInputRussian(const std::string& port, std::size_t count);

// Whether the error is a network connection that dropped.
bool ConnectionDropped(std::exception_ptr error);
// Whether it is a network server that stopped taking data.
bool ServerStoppedTaking(std::exception_ptr error);

} // namespace lum::link
