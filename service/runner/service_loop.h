#pragma once

#include "service/runner/service_waiter.h"
#include "service/runner/sign_service.h"

#include <filesystem>

namespace lum::service {

// Runs the service until SIGTERM or SIGINT: each turn does what is due, then
// waits for the next moment anything is due, a transfer's end, a signal or a
// change of the schedule or values file. SIGHUP and a changed schedule file
// read the schedule again. The service must have started.
void RunService(SignService& service, ServiceWaiter& waiter, const ServiceClock& clock,
                const std::filesystem::path& scheduleFile);

} // namespace lum::service
