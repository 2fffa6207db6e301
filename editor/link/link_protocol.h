#pragma once

#include "common/effectprogram/codes.h"
#include "editor/link/clock_record.h"
#include "editor/serial/comm.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// The one-way protocol to the sign: a program transfer and a clock transfer,
// each a long preamble of one command letter followed by the data. Every
// operation runs on the caller's thread and returns when done; errors of the
// port (EComError) propagate.
namespace lum::link {

inline constexpr std::size_t kPreambleLength = 1921;
inline constexpr std::uint8_t kProgramCommand = 0x41; // "A"
inline constexpr std::uint8_t kClockCommand = 0x64;   // "d"
inline constexpr std::size_t kMaxProgramSize = effectprogram::MAX_UPLOAD_SIZE;
inline constexpr int kLinkTimeoutMs = 1000;

// Follows a transfer from the caller's side.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // The port is open and set up; the first byte goes next.
    virtual void LinkOpened() {}
    // After every write: bytes of the transfer written so far, of all.
    virtual void Progress(std::size_t sent, std::size_t total) {
        static_cast<void>(sent);
        static_cast<void>(total);
    }
    // Asked before every byte: true stops the transfer there and closes the
    // port.
    virtual bool CancelRequested() { return false; }
    // A local port's write ran out of its time-out: the byte is not
    // repeated (the pacing stays as it is), but the far end may have lost
    // it. (A network port's write that runs out sent nothing and is sent
    // again; a connection that takes nothing for its limit fails instead.)
    virtual void WriteTimedOut() {}
    // At the end: the server of a network port sent `count` bytes back (the
    // sign itself never answers), as a port that is not the sign's line
    // would.
    virtual void UnexpectedInput(std::size_t count) { static_cast<void>(count); }
};

enum class TransferResult { Completed, Cancelled };

// Where the clock transfer takes its date and time: the user's values, or
// else the computer's clock read after the preamble.
struct ClockSource {
    std::optional<ClockTime> fixed;
    std::function<ClockTime()> now = LocalClockNow;
};

struct ClockTransfer {
    TransferResult result = TransferResult::Completed;
    ClockTime sent;
};

// The sign's line, as every transfer sets the port: 4800 baud, 8 data
// bits, no parity, 2 stop bits, no flow control, 1000 ms time-outs,
// received characters and transmit-empty events delivered on the owner's
// thread.
struct LinkSettings {
    serial::TBaudrate baudrate;
    serial::TDatabits databits;
    serial::TParity parity;
    serial::TStopbits stopbits;
    serial::TFlowControl flowControl;
    std::uint8_t xonChar;
    std::uint8_t xoffChar;
    // The error, end-of-file and event characters; none is used.
    std::uint8_t otherChars;
    int bufferSize; // 0: the system's own
    int timeoutMs;  // reading and writing alike
    serial::TCommEventTypes monitorEvents;
};
inline constexpr LinkSettings kLinkSettings{
    serial::TBaudrate::br4800,
    serial::TDatabits::da8,
    serial::TParity::paNone,
    serial::TStopbits::sb20,
    serial::TFlowControl::fcNone,
    0x11,
    0x13,
    0x00,
    0,
    kLinkTimeoutMs,
    {serial::TCommEventType::evRxChar, serial::TCommEventType::evTxEmpty},
};

// Sets `kLinkSettings` on the closed port, with no options. A local port
// without a received-character handler gets DropReceived; a network port
// keeps what its server sends in its input queue (4 KB at most), for the
// transfer to tell at its end.
void ApplyLinkSettings(serial::TComm& comm, const std::string& port);

// Settings, open, then DTR cleared and RTS set.
void OpenLink(serial::TComm& comm, const std::string& port);
// Discards pending output and closes the port.
void CloseLink(serial::TComm& comm);

// The sign's answers are not read: the handler takes the waiting bytes one
// at a time and drops them.
void DropReceived(serial::TCommunicationConnection& comm, int count);

// Preamble of 1921 × 0x41, then the image byte by byte. The image holds 1
// to kMaxProgramSize bytes (std::invalid_argument before the port is
// touched otherwise). A failed write leaves the port open.
TransferResult SendProgram(serial::TComm& comm, const std::string& port,
                           std::span<const std::uint8_t> image,
                           TransferObserver* observer = nullptr);

// Preamble of 1921 × 0x64, then the six-byte clock record in one write.
ClockTransfer SendClock(serial::TComm& comm, const std::string& port, const ClockSource& source,
                        TransferObserver* observer = nullptr);

} // namespace lum::link
