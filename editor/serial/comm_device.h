#pragma once

#include "editor/serial/comm_types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One open port of the operating system: the thin platform layer under
// TCommHandle. Each platform has its own file (comm_posix.cpp); the
// component above it holds no system calls. Every failure raises EComError
// with the name of the port call it stands for ("CreateFile",
// "SetCommState", ...), so messages read the same on every platform.
namespace lum::serial {

// Windows' line status flags, reported by ClearErrors().
inline constexpr std::uint32_t CE_RXOVER = 0x0001;
inline constexpr std::uint32_t CE_OVERRUN = 0x0002;
inline constexpr std::uint32_t CE_RXPARITY = 0x0004;
inline constexpr std::uint32_t CE_FRAME = 0x0008;
inline constexpr std::uint32_t CE_BREAK = 0x0010;

class CommDevice {
public:
    virtual ~CommDevice() = default;

    // The opening sequence, in this order.
    virtual void CheckCharacterDevice() = 0;                         // "GetFileType"
    virtual void SetTimeouts() = 0;                                  // "SetCommTimeouts"
    virtual void ApplySettings(const LineSettings& settings) = 0;    // "SetCommState"
    virtual void SetupQueues(int readBufSize, int writeBufSize) = 0; // "SetupComm"

    // Writes all bytes and waits until they have left the output queue;
    // returns count, or 0 when `timeout` ran out first ("WriteFile").
    virtual std::size_t Write(const void* buffer, std::size_t count,
                              std::chrono::milliseconds timeout) = 0;
    // Takes what the input queue holds, up to count; never waits ("ReadFile").
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual int InQueue() = 0;
    virtual void Purge(bool input, bool output) = 0;
    virtual void Escape(TCommSignal signal, bool state) = 0; // "EscapeCommFunction"
    // Line errors since the last call (CE_* flags).
    virtual std::uint32_t ClearErrors() = 0;

    // Event thread only: blocks until an event of `mask` (EV_* bits) happens
    // and returns the events, or returns 0 once Wake() was called.
    virtual std::uint32_t WaitEvents(std::uint32_t mask) = 0;
    // Any thread: ends the current or next WaitEvents.
    virtual void Wake() = 0;
};

// The device path of a port name: a name without a slash is a device of
// /dev ("ttyS0" is "/dev/ttyS0").
std::string CommDevicePath(const std::string& name);

// Opens the port for reading and writing, exclusively ("CreateFile").
std::unique_ptr<CommDevice> OpenCommDevice(const std::string& path);

} // namespace lum::serial
