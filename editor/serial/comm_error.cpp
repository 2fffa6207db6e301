/*
 * Turns a failed port call into an exception that carries the code and function name beside the
 * finished message.
 */
#include "editor/serial/comm_error.h"

#include <cerrno>

namespace lum::serial {

namespace {

std::string Message(int code, const std::string& function) {
    return "Error " + std::to_string(code) + " " + SystemErrorText(code) +
           " in function: " + function;
}

} // namespace

EComError::EComError(int code, const std::string& function)
    : EConnectError(Message(code, function)), code_(code), function_(function) {}

void RaiseSystemError(const std::string& function) {
    // errno is copied into the argument before the message is built, as building it may change
    // errno.
    RaiseSystemError(errno, function);
}

void RaiseSystemError(int code, const std::string& function) {
    throw EComError(code, function);
}

} // namespace lum::serial
