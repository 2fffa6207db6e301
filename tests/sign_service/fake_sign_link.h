/*
 * Stands in for the link to the signs in tests. Link() hands out two callbacks that write what
 * they are given into vectors, and the test reads copies of these through the accessors. SetDead
 * and SetBreaking choose by port name how later transfers end. The callbacks keep a pointer to
 * this object and the object keeps a reference to the clock, so the clock must outlive the fake,
 * and the fake whatever uses its link.
 */
#pragma once

#include "service/runner/service_clock.h"
#include "service/runner/sign_link.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Signs reached at once: each program and clock record is noted with the
// simulated moment it went; ports named dead fail as an unreachable port,
// breaking ones after half the program.
namespace lum::test {

using service::ServiceClock;
using service::SignLink;
using service::TimePoint;

struct SentProgram {
    std::string port;
    std::vector<std::uint8_t> program;
    TimePoint at;
};

class FakeSignLink {
public:
    explicit FakeSignLink(const ServiceClock& clock) : clock_(clock) {}

    SignLink Link() {
        SignLink l;
        l.sendProgram = [this](const std::string& port, std::span<const std::uint8_t> program,
                               link::TransferMonitor& monitor) {
            std::lock_guard lock(mutex_);
            // Noted before the failure checks, so a dead or breaking port still leaves an attempt.
            // The program's bytes are left empty here; only programs_ holds them.
            attempts_.push_back({port, {}, clock_.Now()});
            // Dead goes before breaking: a port in both sets fails with no progress reported.
            if (dead_.contains(port))
                throw std::runtime_error("no answer");
            if (breaking_.contains(port)) {
                // Half is rounded down: a program of 5 bytes reports 2 of 5.
                monitor.Progress(program.size() / 2, program.size());
                throw std::runtime_error("connection dropped");
            }
            programs_.push_back({port, {program.begin(), program.end()}, clock_.Now()});
            return link::TransferResult::Completed;
        };
        l.sendClock = [this](const std::string& port, const std::function<link::ClockTime()>& now,
                             link::TransferMonitor&) {
            std::lock_guard lock(mutex_);
            // Only the dead set counts here, so a breaking port still takes its clock record.
            if (dead_.contains(port))
                throw std::runtime_error("no answer");
            clocks_.push_back(port);
            clockMoments_.emplace_back(port, clock_.Now());
            return link::ClockTransfer{link::TransferResult::Completed, now()};
        };
        return l;
    }

    void SetDead(const std::string& port, bool dead) {
        std::lock_guard lock(mutex_);
        if (dead)
            dead_.insert(port);
        else
            dead_.erase(port);
    }
    // The port's transfers break off halfway.
    void SetBreaking(const std::string& port, bool breaking) {
        std::lock_guard lock(mutex_);
        if (breaking)
            breaking_.insert(port);
        else
            breaking_.erase(port);
    }
    std::vector<SentProgram> Programs() const {
        std::lock_guard lock(mutex_);
        return programs_;
    }
    std::vector<SentProgram> Attempts() const {
        std::lock_guard lock(mutex_);
        return attempts_;
    }
    std::vector<std::string> Clocks() const {
        std::lock_guard lock(mutex_);
        return clocks_;
    }
    // Each clock record's port and the simulated moment it went.
    std::vector<std::pair<std::string, TimePoint>> ClockMoments() const {
        std::lock_guard lock(mutex_);
        return clockMoments_;
    }
    // Clears the records only; ports stay dead or breaking until they are set back.
    void Forget() {
        std::lock_guard lock(mutex_);
        programs_.clear();
        attempts_.clear();
        clocks_.clear();
        clockMoments_.clear();
    }

private:
    const ServiceClock& clock_;
    // Guards the port sets as well as the records; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::set<std::string> dead_;
    std::set<std::string> breaking_;
    std::vector<SentProgram> programs_;
    std::vector<SentProgram> attempts_; // programs only, with failed ones
    std::vector<std::string> clocks_;
    std::vector<std::pair<std::string, TimePoint>> clockMoments_;
};

} // namespace lum::test
