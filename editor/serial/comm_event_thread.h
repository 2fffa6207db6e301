#pragma once

#include "editor/serial/comm_types.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace lum::serial {

class CommDevice;
class TCommHandle;

// Waits for port events while the port is open and hands each set of events
// to the owner's HandleEvents. Starts at once; Terminate() asks it to end,
// Finished() tells when it has, WaitFor() joins it.
class TCommEventThread {
public:
    TCommEventThread(TCommHandle& owner, TCommEventTypes events, CommDevice& device);
    TCommEventThread(const TCommEventThread&) = delete;
    TCommEventThread& operator=(const TCommEventThread&) = delete;
    ~TCommEventThread();

    void Terminate();
    bool Finished() const { return finished_; }
    void WaitFor();

private:
    void Execute();

    TCommHandle& owner_;
    CommDevice& device_;
    const std::uint32_t mask_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace lum::serial
