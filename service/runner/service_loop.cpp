/*
 * Drives the service from one thread: a turn steps it, sleeps in the waiter until the moment the
 * step named or an event, then feeds what changed on the disk back in for the next step to act on.
 */
#include "service/runner/service_loop.h"

namespace lum::service {

void RunService(SignService& service, ServiceWaiter& waiter, const ServiceClock& clock,
                const std::filesystem::path& scheduleFile, ServiceControl* control,
                const std::function<void()>& beforeStop) {
    const std::filesystem::path schedule =
        std::filesystem::absolute(scheduleFile).lexically_normal();
    std::filesystem::path values = service.ValuesFile();
    waiter.Watch({schedule, values});
    for (;;) {
        if (control)
            control->RunRequests(service);
        const std::optional<TimePoint> next = service.Step();
        if (control)
            control->Publish(service);
        const WaitResult r =
            waiter.Wait(next ? std::optional(clock.SystemTimeAt(*next)) : std::nullopt);
        if (r.stop) {
            if (control)
                control->Close();
            if (beforeStop)
                beforeStop();
            service.Stop();
            return;
        }
        bool reload = r.reload;
        bool valuesChanged = false;
        for (const std::filesystem::path& file : r.changed) {
            reload = reload || file == schedule;
            valuesChanged = valuesChanged || file != schedule;
        }
        // A reload reads the values as well, so it is enough when both files changed.
        if (reload)
            service.Reload();
        else if (valuesChanged)
            service.ValuesChanged();
        // A reload can name another values file, and the watch has to follow it; without the
        // comparison the watches would be set up anew every turn.
        if (service.ValuesFile() != values) {
            values = service.ValuesFile();
            waiter.Watch({schedule, values});
        }
    }
}

} // namespace lum::service
