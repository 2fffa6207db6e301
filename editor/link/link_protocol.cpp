#include "editor/link/link_protocol.h"

#include <stdexcept>

namespace lum::link {

using namespace lum::serial;

namespace {

// One write per byte; a write that runs out of time is not repeated, only
// told to the observer.
bool SendBytes(TComm& comm, std::span<const std::uint8_t> bytes, std::size_t& sent,
               std::size_t total, TransferObserver* observer) {
    for (const std::uint8_t b : bytes) {
        if (observer && observer->CancelRequested())
            return false;
        if (comm.Write(&b, 1) != 1 && observer)
            observer->WriteTimedOut();
        ++sent;
        if (observer)
            observer->Progress(sent, total);
    }
    return true;
}

bool SendPreamble(TComm& comm, std::uint8_t command, std::size_t& sent, std::size_t total,
                  TransferObserver* observer) {
    const std::array<std::uint8_t, 1> letter{command};
    for (std::size_t i = 0; i < kPreambleLength; ++i) {
        if (!SendBytes(comm, letter, sent, total, observer))
            return false;
    }
    return true;
}

} // namespace

void ApplyLinkSettings(TComm& comm, const std::string& port) {
    comm.SetDeviceName(port);
    comm.SetBaudrate(TBaudrate::br4800);
    comm.SetDatabits(TDatabits::da8);
    comm.SetParity(TParity::paNone);
    comm.SetStopbits(TStopbits::sb20);
    comm.SetFlowControl(TFlowControl::fcNone);
    comm.SetOptions({});
    comm.SetCommChar(TCommChar::XonChar, 0x11);
    comm.SetCommChar(TCommChar::XoffChar, 0x13);
    comm.SetCommChar(TCommChar::ErrorChar, 0x00);
    comm.SetCommChar(TCommChar::EofChar, 0x00);
    comm.SetCommChar(TCommChar::EvtChar, 0x00);
    comm.SetReadBufSize(0);
    comm.SetWriteBufSize(0);
    comm.SetReadTimeout(kLinkTimeoutMs);
    comm.SetWriteTimeout(kLinkTimeoutMs);
    comm.SetMonitorEvents({TCommEventType::evRxChar, TCommEventType::evTxEmpty});
    comm.SetDontSynchronize(false);
    if (!comm.OnRxChar)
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
    if (comm.Write(record.data(), record.size()) != record.size() && observer)
        observer->WriteTimedOut();
    sent += record.size();
    if (observer)
        observer->Progress(sent, total);
    CloseLink(comm);
    return transfer;
}

} // namespace lum::link
