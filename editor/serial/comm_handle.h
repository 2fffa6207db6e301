#pragma once

#include "editor/serial/comm_types.h"
#include "editor/serial/connect.h"
#include "editor/serial/owner_dispatcher.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace lum::serial {

class CommDevice;
class TCommEventThread;

using TCommErrorEvent = std::function<void(TConnection& sender, int errors)>;

// An open port: its line settings, reads and writes with time-outs under one
// lock, the control lines and the delivery of port events. How the port is
// obtained is left to the descendant (TComm).
class TCommHandle : public TCommunicationConnection {
public:
    TCommHandle();
    ~TCommHandle() override;

    // Line settings: stored when they differ and, while open, written into
    // the port at once. A setting the port refuses raises EComError and
    // leaves both the port and the property as they were.
    TBaudrate Baudrate() const { return settings_.baudrate; }
    void SetBaudrate(TBaudrate value);
    TParity Parity() const { return settings_.parity; }
    void SetParity(TParity value);
    TStopbits Stopbits() const { return settings_.stopbits; }
    void SetStopbits(TStopbits value);
    TDatabits Databits() const { return settings_.databits; }
    void SetDatabits(TDatabits value);
    TCommOptions Options() const { return settings_.options; }
    void SetOptions(TCommOptions value);
    TFlowControl FlowControl() const { return settings_.flowControl; }
    void SetFlowControl(TFlowControl value);
    std::uint8_t CommChar(TCommChar index) const;
    void SetCommChar(TCommChar index, std::uint8_t value);

    // Milliseconds a read or write may take; used by the next call.
    int ReadTimeout() const { return readTimeout_; }
    void SetReadTimeout(int ms) { readTimeout_ = ms; }
    int WriteTimeout() const { return writeTimeout_; }
    void SetWriteTimeout(int ms) { writeTimeout_ = ms; }

    // Fixed while open: setting them then raises "Connection is active".
    int ReadBufSize() const { return settings_.readBufSize; }
    void SetReadBufSize(int bytes);
    int WriteBufSize() const { return writeBufSize_; }
    void SetWriteBufSize(int bytes);
    TCommEventTypes MonitorEvents() const { return monitorEvents_; }
    void SetMonitorEvents(TCommEventTypes events);

    // False: handlers run on the owner's thread through Dispatcher(), and the
    // event thread waits for them. True: the event thread runs them itself.
    // May change while open: the event thread reads it at every event.
    bool DontSynchronize() const { return dontSynchronize_; }
    void SetDontSynchronize(bool value) { dontSynchronize_ = value; }
    TOwnerDispatcher& Dispatcher() { return dispatcher_; }

    // Writes all bytes and waits until they have left the output queue;
    // returns the count, or 0 when WriteTimeout ran out first.
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Returns at once with the bytes the input queue holds, up to count.
    std::size_t Read(void* buffer, std::size_t count) override;
    int InQueCount() override;
    void PurgeIn() override;
    void PurgeOut() override;
    // Sets or clears one control line; the port must be open. Changing the
    // break line also discards both queues.
    void SetSignal(TCommSignal signal, bool state);

    // Assigned before the port opens: an event is waited for only while
    // open with its handler assigned, and a port with no handler for any
    // of its MonitorEvents has no event thread.
    TNotifyEvent OnBreak;
    TNotifyEvent OnCts;
    TNotifyEvent OnDsr;
    TCommErrorEvent OnError;
    TNotifyEvent OnRing;
    TNotifyEvent OnRlsd;
    TNotifyEvent OnRxFlag;
    TNotifyEvent OnTxEmpty;

protected:
    // Continues the opening once the descendant has put the device in place.
    void OpenConnection() override;
    void CloseConnection() override;
    virtual void ApplySettings();
    // Fires the handlers of one set of events (EV_* bits) in their order.
    virtual void HandleEvents(std::uint32_t mask);

    std::unique_ptr<CommDevice> device_;

private:
    friend class TCommEventThread;
    // The EV_* bits of the monitored events that have a handler.
    std::uint32_t HandledEvents() const;
    void DeliverEvents(std::uint32_t mask);
    void EventThreadFinished();

    template <typename T> void ChangeSetting(T LineSettings::*field, T value);

    LineSettings settings_;
    int writeBufSize_ = 2048;
    int readTimeout_ = 1000;
    int writeTimeout_ = 1000;
    TCommEventTypes monitorEvents_ = ALL_COMM_EVENTS;
    std::atomic<bool> dontSynchronize_{false};

    std::mutex ioLock_;
    TOwnerDispatcher dispatcher_;
    std::unique_ptr<TCommEventThread> eventThread_;
    std::mutex handlerErrorLock_;
    std::exception_ptr handlerError_;
};

} // namespace lum::serial
