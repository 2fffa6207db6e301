#pragma once

#include "editor/link/clock_record.h"

#include <chrono>
#include <mutex>
#include <string>

// The time the service goes by, replaceable: the computer's clock, the same
// started at another moment (`--now`) running at real pace, or a simulated
// clock that tests move to each wake-up.
namespace lum::service {

using TimePoint = std::chrono::system_clock::time_point;

class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    virtual TimePoint Now() const = 0;
    // The reading of the computer's own clock when this clock shows `t`:
    // where the waiter arms its timer.
    virtual TimePoint SystemTimeAt(TimePoint t) const = 0;
};

// The computer's clock, moved by a fixed amount: zero, or so that it read
// `start` when it was made.
class RunningClock final : public ServiceClock {
public:
    RunningClock() = default;
    explicit RunningClock(TimePoint start) : offset_(start - std::chrono::system_clock::now()) {}
    TimePoint Now() const override { return std::chrono::system_clock::now() + offset_; }
    TimePoint SystemTimeAt(TimePoint t) const override { return t - offset_; }

private:
    std::chrono::system_clock::duration offset_{};
};

// Stands still until moved; any thread may read it.
class SimulatedClock final : public ServiceClock {
public:
    explicit SimulatedClock(TimePoint start) : now_(start) {}
    TimePoint Now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    TimePoint SystemTimeAt(TimePoint t) const override { return t; }
    void Set(TimePoint t) {
        std::lock_guard lock(mutex_);
        now_ = t;
    }

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

// Local time, as the schedule and the sign's clock read it.
link::ClockTime LocalTimeOf(TimePoint t);
// The moment of a local date and time (the earlier one where a clock
// change repeats it).
TimePoint TimeOfLocal(const link::ClockTime& local);
// "YYYY-MM-DDTHH:MM:SS", local.
std::string FormatLocal(TimePoint t);

} // namespace lum::service
