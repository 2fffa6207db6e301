#pragma once

#include "editor/serial/connect.h"

#include <string>

namespace lum::serial {

// A system call on the port failed: "Error %d %s in function: %s" with the
// system's error code, its own text for it and the function that failed.
class EComError : public EConnectError {
public:
    EComError(int code, const std::string& function);

    int Code() const { return code_; }
    const std::string& Function() const { return function_; }

private:
    int code_;
    std::string function_;
};

// The system's text for an error code (platform file).
std::string SystemErrorText(int code);

// Raises EComError for the calling thread's last system error.
[[noreturn]] void RaiseSystemError(const std::string& function);
[[noreturn]] void RaiseSystemError(int code, const std::string& function);

} // namespace lum::serial
