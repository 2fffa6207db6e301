#pragma once

#include "common/worker/worker.h"
#include "editor/serial/comm_types.h"

#include <cstdint>
#include <exception>
#include <stop_token>

namespace lum::serial {

class CommDevice;
class TCommHandle;

// Waits for port events while the port is open and hands each set of events
// to the owner's HandleEvents. Starts at once; Terminate() asks it to end
// (waking the device's wait), Finished() tells when it has, WaitFor() joins
// it and hands back what ended it otherwise than by Terminate() (a device
// that failed), for the close to raise.
class TCommEventThread {
public:
    // mask: the EV_* bits to wait for.
    TCommEventThread(TCommHandle& owner, std::uint32_t mask, CommDevice& device);
    TCommEventThread(const TCommEventThread&) = delete;
    TCommEventThread& operator=(const TCommEventThread&) = delete;
    ~TCommEventThread() = default;

    void Terminate() { worker_.requestStop(); }
    bool Finished() const { return worker_.finished(); }
    std::exception_ptr WaitFor() { return worker_.join(); }

private:
    void Execute(const std::stop_token& stop);

    TCommHandle& owner_;
    CommDevice& device_;
    const std::uint32_t mask_;
    // Last: the thread starts once everything above exists.
    worker::Worker worker_;
};

} // namespace lum::serial
