#pragma once

#include <exception>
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

// One line for lumtool: "/dev/null is not a serial port (Error 25 ...)".
// `error` is what the transfer raised; a network port's error is its own
// sentence ("connection refused by 10.0.0.5:4001"); anything else is told
// as it stands.
std::string DescribePortErrorEnglish(const std::string& port, std::exception_ptr error);

// The link window's message: "Порт /dev/ttyS1 занят другой программой.",
// then the system's detail on a line of its own.
std::string DescribePortErrorRussian(const std::string& port, std::exception_ptr error);

} // namespace lum::link
