#pragma once

#include "service/runner/service_control.h"
#include "service/runner/service_waiter.h"
#include "service/runner/sign_service.h"

#include <filesystem>
#include <functional>

namespace lum::service {

// Runs the service until SIGTERM or SIGINT: each turn does what is due, then
// waits for the next moment anything is due, a transfer's end, a signal or a
// change of the schedule or values file. SIGHUP and a changed schedule file
// read the schedule again. The service must have started.
//
// With a control, each turn first runs the fronts' requests (the control
// wakes the waiter for them), and after the step publishes what the fronts
// see. At the stop the control refuses requests from then on, then
// `beforeStop` runs (the fronts end there, none of them waiting for the
// loop any more), then the service stops.
void RunService(SignService& service, ServiceWaiter& waiter, const ServiceClock& clock,
                const std::filesystem::path& scheduleFile, ServiceControl* control = nullptr,
                const std::function<void()>& beforeStop = {});

} // namespace lum::service
