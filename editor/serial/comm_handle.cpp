/*
 * Runs an open port on top of a CommDevice: it keeps the line settings, writes them to the device,
 * puts reads and writes under one lock and routes port events to handlers. Settings made while
 * closed are only stored; OpenConnection sends them. An event thread then passes its masks to
 * DeliverEvents, which runs HandleEvents through the dispatcher or directly on that thread.
 * CloseConnection stops and joins the thread before it releases the device the thread refers to,
 * and raises a collected error last.
 */
#include "editor/serial/comm_handle.h"

#include "editor/serial/comm_device.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/comm_event_thread.h"

#include <cerrno>
#include <chrono>

namespace lum::serial {

TCommHandle::TCommHandle() = default;

TCommHandle::~TCommHandle() {
    // Done here because the device, dispatcher and event thread still exist; once the base
    // destructor runs they are gone and virtual calls no longer reach this class.
    CloseForDestruction();
}

template <typename T> void TCommHandle::ChangeSetting(T LineSettings::*field, T value) {
    if (settings_.*field == value)
        return;
    const T previous = settings_.*field;
    // Stored before the device is asked, because ApplySettings sends the whole of settings_ rather
    // than one field; a refusal puts the old value back below.
    settings_.*field = value;
    if (!device_)
        return;
    try {
        ApplySettings();
    } catch (...) {
        settings_.*field = previous;
        throw;
    }
}

void TCommHandle::SetBaudrate(TBaudrate value) {
    ChangeSetting(&LineSettings::baudrate, value);
}
void TCommHandle::SetParity(TParity value) {
    ChangeSetting(&LineSettings::parity, value);
}
void TCommHandle::SetStopbits(TStopbits value) {
    ChangeSetting(&LineSettings::stopbits, value);
}
void TCommHandle::SetDatabits(TDatabits value) {
    ChangeSetting(&LineSettings::databits, value);
}
void TCommHandle::SetOptions(TCommOptions value) {
    ChangeSetting(&LineSettings::options, value);
}
void TCommHandle::SetFlowControl(TFlowControl value) {
    ChangeSetting(&LineSettings::flowControl, value);
}

namespace {

std::uint8_t LineSettings::*CharField(TCommChar index) {
    switch (index) {
    case TCommChar::XonChar:
        return &LineSettings::xonChar;
    case TCommChar::XoffChar:
        return &LineSettings::xoffChar;
    case TCommChar::ErrorChar:
        return &LineSettings::errorChar;
    case TCommChar::EofChar:
        return &LineSettings::eofChar;
    case TCommChar::EvtChar:
        return &LineSettings::evtChar;
    }
    // Reached only by a value outside the enumeration, which then acts as EvtChar.
    return &LineSettings::evtChar;
}

} // namespace

std::uint8_t TCommHandle::CommChar(TCommChar index) const {
    return settings_.*CharField(index);
}

void TCommHandle::SetCommChar(TCommChar index, std::uint8_t value) {
    ChangeSetting(CharField(index), value);
}

void TCommHandle::SetReadBufSize(int bytes) {
    CheckInactive();
    settings_.readBufSize = bytes;
}

void TCommHandle::SetWriteBufSize(int bytes) {
    CheckInactive();
    writeBufSize_ = bytes;
}

void TCommHandle::SetMonitorEvents(TCommEventTypes events) {
    // The mask is worked out once, at opening, so a later change would not reach the running event
    // thread.
    CheckInactive();
    monitorEvents_ = events;
}

void TCommHandle::OpenConnection() {
    if (!device_)
        RaiseSystemError(EBADF, "CreateFile");
    try {
        device_->CheckCharacterDevice();
    } catch (...) {
        // Without a device the other methods treat the port as closed.
        device_.reset();
        throw;
    }
    // Only the events a handler takes are waited for, and a port whose
    // events nobody takes starts no event thread: on a network port the
    // thread and its wake-ups are most of what a transfer costs the
    // computer (the line going empty is timed there, a wake-up a few times
    // a second), which a service feeding a thousand signs pays a thousand
    // times over.
    if (const std::uint32_t mask = HandledEvents(); mask != 0)
        eventThread_ = std::make_unique<TCommEventThread>(*this, mask, *device_);
    device_->SetTimeouts();
    ApplySettings();
    device_->SetupQueues(settings_.readBufSize, writeBufSize_);
}

// An event counts only if it is both monitored and handled: with all events monitored and only
// OnRxChar and OnCts assigned, the result is 0x01 | 0x08 = 0x09.
std::uint32_t TCommHandle::HandledEvents() const {
    std::uint32_t mask = 0;
    auto take = [&](TCommEventType type, bool handled) {
        if (handled && monitorEvents_.contains(type))
            mask |= EventMaskBit(type);
    };
    take(TCommEventType::evBreak, bool(OnBreak));
    take(TCommEventType::evCts, bool(OnCts));
    take(TCommEventType::evDsr, bool(OnDsr));
    take(TCommEventType::evError, bool(OnError));
    take(TCommEventType::evRing, bool(OnRing));
    take(TCommEventType::evRlsd, bool(OnRlsd));
    take(TCommEventType::evRxChar, bool(OnRxChar));
    take(TCommEventType::evRxFlag, bool(OnRxFlag));
    take(TCommEventType::evTxEmpty, bool(OnTxEmpty));
    return mask;
}

void TCommHandle::CloseConnection() {
    if (!device_)
        return;
    std::exception_ptr error;
    if (eventThread_) {
        eventThread_->Terminate();
        // Closed from inside a handler: the event thread waits for that
        // very handler, which cannot return before the close does.
        dispatcher_.ReleaseRunning();
        // Handler calls the event thread has handed over must run here, or
        // the event thread, waiting for them, would never end.
        try {
            dispatcher_.ProcessUntil([this] { return eventThread_->Finished(); });
        } catch (...) {
            // Held back so that the thread is still joined and the device released before anything
            // is thrown.
            error = std::current_exception();
        }
        const std::exception_ptr threadError = eventThread_->WaitFor();
        eventThread_.reset();
        if (!error)
            error = threadError;
    }
    device_.reset();
    {
        std::lock_guard lock(handlerErrorLock_);
        // An error from the dispatcher comes first, then the thread's, then a handler's. The
        // stored one is cleared even when it loses, so the next close does not raise it.
        if (!error)
            error = handlerError_;
        handlerError_ = nullptr;
    }
    if (error)
        std::rethrow_exception(error);
}

void TCommHandle::ApplySettings() {
    device_->ApplySettings(settings_);
}

std::size_t TCommHandle::Write(const void* buffer, std::size_t count) {
    std::lock_guard lock(ioLock_);
    if (!device_)
        RaiseSystemError(EBADF, "WriteFile");
    // A negative time-out counts as 0. The lock is held during the whole wait, so a Read from
    // another thread has to wait too.
    return device_->Write(buffer, count, std::chrono::milliseconds(std::max(writeTimeout_, 0)));
}

std::size_t TCommHandle::Read(void* buffer, std::size_t count) {
    std::lock_guard lock(ioLock_);
    if (!device_)
        RaiseSystemError(EBADF, "ReadFile");
    return device_->Read(buffer, count);
}

int TCommHandle::InQueCount() {
    // -1 means closed, as distinct from 0 for an open port with nothing queued.
    return device_ ? device_->InQueue() : -1;
}

void TCommHandle::PurgeIn() {
    if (device_)
        device_->Purge(true, false);
}

void TCommHandle::PurgeOut() {
    if (device_)
        device_->Purge(false, true);
}

void TCommHandle::SetSignal(TCommSignal signal, bool state) {
    CheckActive();
    device_->Escape(signal, state);
    if (signal == TCommSignal::csBreak)
        device_->Purge(true, true);
}

void TCommHandle::HandleEvents(std::uint32_t mask) {
    // Errors and queue level are both taken before the first handler runs, so a handler that reads
    // does not alter the count passed to DoRxChar.
    const std::uint32_t errors = device_->ClearErrors();
    const int queued = device_->InQueue();
    auto fire = [&](std::uint32_t bit, const TNotifyEvent& handler) {
        if ((mask & bit) != 0 && handler)
            handler(*this);
    };
    fire(EV_BREAK, OnBreak);
    fire(EV_CTS, OnCts);
    fire(EV_DSR, OnDsr);
    if ((mask & EV_ERR) != 0 && OnError)
        OnError(*this, static_cast<int>(errors));
    fire(EV_RING, OnRing);
    fire(EV_RLSD, OnRlsd);
    // The bytes may have been read between the event and this call; with queued at 0 the event is
    // dropped.
    if ((mask & EV_RXCHAR) != 0 && queued > 0)
        DoRxChar(queued);
    fire(EV_RXFLAG, OnRxFlag);
    fire(EV_TXEMPTY, OnTxEmpty);
}

void TCommHandle::DeliverEvents(std::uint32_t mask) {
    if (!dontSynchronize_) {
        dispatcher_.Synchronize([this, mask] { HandleEvents(mask); });
        return;
    }
    try {
        HandleEvents(mask);
    } catch (...) {
        // Nobody waits on this thread: the error is raised by the close.
        std::lock_guard lock(handlerErrorLock_);
        // The first failure is kept until the close; later ones are dropped.
        if (!handlerError_)
            handlerError_ = std::current_exception();
    }
}

void TCommHandle::EventThreadFinished() {
    // Lets an owner waiting in CloseConnection look at Finished() again.
    dispatcher_.Notify();
}

} // namespace lum::serial
