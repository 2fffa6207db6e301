#include "editor/serial/comm_event_thread.h"

#include "editor/serial/comm_device.h"
#include "editor/serial/comm_handle.h"

namespace lum::serial {

TCommEventThread::TCommEventThread(TCommHandle& owner, std::uint32_t mask, CommDevice& device)
    : owner_(owner), device_(device), mask_(mask),
      worker_([this](std::stop_token stop) { Execute(stop); },
              // Also after a failure: the owner's close waits for it.
              [this] { owner_.EventThreadFinished(); }) {}

void TCommEventThread::Execute(const std::stop_token& stop) {
    // The device's wait for events is woken by its wake-up, not by the token.
    const std::stop_callback wake(stop, [this] { device_.Wake(); });
    while (!stop.stop_requested()) {
        const std::uint32_t events = device_.WaitEvents(mask_);
        if (events == 0)
            continue;
        owner_.DeliverEvents(events);
    }
    device_.Purge(true, true);
}

} // namespace lum::serial
