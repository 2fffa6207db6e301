#pragma once

#include "service/runner/service_clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the service asks of a schedule, whoever reads the file: the signs,
// the document each plays at a moment, the next moment any of that changes,
// and the values file. The service's tests give it schedules of their own.
namespace lum::service {

struct ScheduledSign {
    std::string name;
    std::string port;
};

class ScheduleView {
public:
    virtual ~ScheduleView() = default;
    virtual std::vector<ScheduledSign> Signs() const = 0;
    // The document the sign plays at `t`; empty when nothing is scheduled.
    virtual std::filesystem::path DocumentAt(const std::string& sign, TimePoint t) const = 0;
    // The first moment after `t` at which any sign's document changes.
    virtual std::optional<TimePoint> NextChange(TimePoint t) const = 0;
    // The values of field items; empty when the schedule names none.
    virtual std::filesystem::path ValuesFile() const = 0;
};

// Reads a schedule file; throws std::exception saying why it cannot.
using ScheduleLoader = std::function<std::unique_ptr<ScheduleView>(const std::filesystem::path&)>;

} // namespace lum::service
