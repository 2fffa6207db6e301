#include "editor/serial/comm_event_thread.h"

#include "editor/serial/comm_device.h"
#include "editor/serial/comm_handle.h"

namespace lum::serial {

TCommEventThread::TCommEventThread(TCommHandle& owner, TCommEventTypes events, CommDevice& device)
    : owner_(owner), device_(device), mask_(EventMask(events)) {
    thread_ = std::thread([this] { Execute(); });
}

TCommEventThread::~TCommEventThread() {
    Terminate();
    WaitFor();
}

void TCommEventThread::Terminate() {
    terminated_ = true;
    device_.Wake();
}

void TCommEventThread::WaitFor() {
    if (thread_.joinable())
        thread_.join();
}

void TCommEventThread::Execute() {
    while (!terminated_) {
        const std::uint32_t events = device_.WaitEvents(mask_);
        if (events == 0)
            continue;
        owner_.DeliverEvents(events);
    }
    device_.Purge(true, true);
    finished_ = true;
    owner_.EventThreadFinished();
}

} // namespace lum::serial
