#pragma once

#include "service/runner/service_clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the service asks of a schedule, whoever reads the file: the signs,
// the entry each plays at a moment, the next moment any of that changes,
// every document it names, and the values file. The service's tests give it schedules of their own.
namespace lum::service {

struct ScheduledSign {
    std::string name;
    std::string port;
};

// The [[show]] entry a sign plays.
struct PlayingEntry {
    std::filesystem::path document; // the file; empty when nothing is scheduled
    std::string written;            // the document as the schedule file writes it
    int line = 0;                   // the line of the entry's header
};

class ScheduleView {
public:
    virtual ~ScheduleView() = default;
    virtual std::vector<ScheduledSign> Signs() const = 0;
    // What each sign plays at `t`, in the order of Signs(): one decision for
    // all, as a turn of the service needs them all.
    virtual std::vector<PlayingEntry> EntriesAt(TimePoint t) const = 0;
    // The first moment after `t` at which any sign's document changes.
    virtual std::optional<TimePoint> NextChange(TimePoint t) const = 0;
    // Every document the entries name, each once.
    virtual std::vector<std::filesystem::path> Documents() const = 0;
    // The values of field items; empty when the schedule names none.
    virtual std::filesystem::path ValuesFile() const = 0;
};

// Reads a schedule file; throws std::exception saying why it cannot.
using ScheduleLoader = std::function<std::unique_ptr<ScheduleView>(const std::filesystem::path&)>;

} // namespace lum::service
