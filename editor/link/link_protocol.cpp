#include "editor/link/link_protocol.h"

#include "editor/serial/port_address.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace lum::link {

using namespace lum::serial;

namespace {

// One write; false when the transfer was cancelled first. A local port
// that runs out of time has taken the bytes into its queue and the line
// holds them: they are not repeated, only told to the observer. A network
// port that runs out of time has sent none of them and loses none: they
// are sent again until they go, or the port gives up on a server that
// takes nothing.
bool WriteOnce(TComm& comm, std::span<const std::uint8_t> bytes, TransferObserver* observer) {
    const bool network = IsNetworkPort(comm.DeviceName());
    for (;;) {
        if (observer && observer->CancelRequested())
            return false;
        if (comm.Write(bytes.data(), bytes.size()) == bytes.size())
            return true;
        if (!network) {
            if (observer)
                observer->WriteTimedOut();
            return true;
        }
    }
}

// The bytes a network port is handed in one write: about 290 ms of the line
// at 4800 baud, as far as the port lets its sender run ahead. The port
// paces them; its sender wakes, and the server is sent a packet, once a
// group rather than once a byte: on a service feeding a thousand signs the
// wake-ups and packets are what the computer's time goes on (groups of 8
// cost it about 25 s of CPU for 9 s of line, see bench/sign_service).
// Progress and a cancel are told once a group.
constexpr std::size_t kNetworkGroup = 128;

// One write per byte on a local port, as the line has always been fed; one
// per group on a network port. Progress is told after each write.
bool SendBytes(TComm& comm, std::span<const std::uint8_t> bytes, std::size_t& sent,
               std::size_t total, TransferObserver* observer) {
    const std::size_t step = IsNetworkPort(comm.DeviceName()) ? kNetworkGroup : 1;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(step, bytes.size() - at);
        if (!WriteOnce(comm, bytes.subspan(at, n), observer))
            return false;
        at += n;
        sent += n;
        if (observer)
            observer->Progress(sent, total);
    }
    return true;
}

// What a network port's server sent back, told before the port closes.
void NoteUnexpectedInput(TComm& comm, TransferObserver* observer) {
    if (!observer || !IsNetworkPort(comm.DeviceName()))
        return;
    if (const int waiting = comm.InQueCount(); waiting > 0)
        observer->UnexpectedInput(static_cast<std::size_t>(waiting));
}

bool SendPreamble(TComm& comm, std::uint8_t command, std::size_t& sent, std::size_t total,
                  TransferObserver* observer) {
    const std::vector<std::uint8_t> letters(kPreambleLength, command);
    return SendBytes(comm, letters, sent, total, observer);
}

} // namespace

void ApplyLinkSettings(TComm& comm, const std::string& port) {
    const LinkSettings& s = kLinkSettings;
    comm.SetDeviceName(port);
    comm.SetBaudrate(s.baudrate);
    comm.SetDatabits(s.databits);
    comm.SetParity(s.parity);
    comm.SetStopbits(s.stopbits);
    comm.SetFlowControl(s.flowControl);
    comm.SetOptions({});
    comm.SetCommChar(TCommChar::XonChar, s.xonChar);
    comm.SetCommChar(TCommChar::XoffChar, s.xoffChar);
    comm.SetCommChar(TCommChar::ErrorChar, s.otherChars);
    comm.SetCommChar(TCommChar::EofChar, s.otherChars);
    comm.SetCommChar(TCommChar::EvtChar, s.otherChars);
    comm.SetReadBufSize(s.bufferSize);
    comm.SetWriteBufSize(s.bufferSize);
    comm.SetReadTimeout(s.timeoutMs);
    comm.SetWriteTimeout(s.timeoutMs);
    comm.SetMonitorEvents(s.monitorEvents);
    comm.SetDontSynchronize(false);
    // A network port's server has nothing to say: what it sends stays in
    // the port's input queue, which each write fills, and is told when the
    // transfer ends; with no handler the port needs no event thread.
    if (!comm.OnRxChar && !IsNetworkPort(port))
        comm.OnRxChar = DropReceived;
}

void OpenLink(TComm& comm, const std::string& port) {
    ApplyLinkSettings(comm, port);
    comm.Open();
    if (comm.Active()) {
        comm.SetSignal(TCommSignal::csDTR, false);
        comm.SetSignal(TCommSignal::csRTS, true);
    }
}

void CloseLink(TComm& comm) {
    comm.PurgeOut();
    comm.Close();
}

void DropReceived(TCommunicationConnection& comm, int count) {
    std::uint8_t b = 0;
    for (int i = 0; i < count; ++i)
        comm.Read(&b, 1);
}

TransferResult SendProgram(TComm& comm, const std::string& port,
                           std::span<const std::uint8_t> image, TransferObserver* observer) {
    if (image.empty() || image.size() > kMaxProgramSize)
        throw std::invalid_argument("a program image holds 1 to " +
                                    std::to_string(kMaxProgramSize) + " bytes, not " +
                                    std::to_string(image.size()));
    const std::size_t total = kPreambleLength + image.size();
    std::size_t sent = 0;
    OpenLink(comm, port);
    if (observer)
        observer->LinkOpened();
    if (!SendPreamble(comm, kProgramCommand, sent, total, observer) ||
        !SendBytes(comm, image, sent, total, observer)) {
        CloseLink(comm);
        return TransferResult::Cancelled;
    }
    NoteUnexpectedInput(comm, observer);
    CloseLink(comm);
    return TransferResult::Completed;
}

ClockTransfer SendClock(TComm& comm, const std::string& port, const ClockSource& source,
                        TransferObserver* observer) {
    const std::size_t total = kPreambleLength + std::tuple_size_v<ClockRecord>;
    std::size_t sent = 0;
    ClockTransfer transfer;
    OpenLink(comm, port);
    if (observer)
        observer->LinkOpened();
    if (!SendPreamble(comm, kClockCommand, sent, total, observer) ||
        (observer && observer->CancelRequested())) {
        CloseLink(comm);
        transfer.result = TransferResult::Cancelled;
        return transfer;
    }
    // The computer's clock is read only now, after the preamble has gone.
    transfer.sent = source.fixed ? *source.fixed : source.now();
    const ClockRecord record = MakeClockRecord(transfer.sent);
    if (!WriteOnce(comm, record, observer)) {
        CloseLink(comm);
        transfer.result = TransferResult::Cancelled;
        return transfer;
    }
    sent += record.size();
    if (observer)
        observer->Progress(sent, total);
    NoteUnexpectedInput(comm, observer);
    CloseLink(comm);
    return transfer;
}

} // namespace lum::link
