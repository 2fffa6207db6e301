#pragma once

#include "service/schedule/local_moment.h"
#include "service/schedule/schedule.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lum::schedule {

// A sign's decision when no entry matches: it keeps what it holds.
inline constexpr std::size_t kNoShow = std::numeric_limits<std::size_t>::max();

// For each sign (in the schedule's order), the index of the show it plays,
// or kNoShow.
using Decision = std::vector<std::size_t>;

// Decides what each sign plays at a moment of local time. Built once from a
// schedule: each sign's entries ordered by priority, each entry's times and
// dates as numbers, so that a decision is a walk over small arrays. Its
// const members may be called from several threads at once.
class Matcher {
public:
    explicit Matcher(const Schedule& schedule);

    std::size_t signCount() const { return signShows_.size(); }

    // At a local moment each sign plays the matching entry of highest
    // priority, the first listed among equals.
    Decision decide(const LocalMoment& moment) const;
    void decide(const LocalMoment& moment, Decision& out) const; // reusing out's memory

    // The earliest moment after `moment` at which any sign's decision
    // differs from its decision at `moment`, looked for until the start of
    // day `lastDay` (inclusive); nothing when none comes by then.
    std::optional<LocalMoment> nextChange(const LocalMoment& moment, std::int64_t lastDay) const;

    // The work of one decision, in steps of a walk: entries, signs and the
    // signs each entry names. Callers bound their loops by it.
    std::size_t decisionCost() const { return cost_; }

private:
    struct Entry {
        std::uint8_t days = 0;
        bool timed = false;
        bool overnight = false;
        int from = 0;
        int to = 0;
        std::int64_t firstDay = 0;
        std::int64_t lastDay = 0;
    };
    struct Day {
        std::int64_t day = 0;
        int weekday = 0;
    };
    static Day dayOf(const LocalMoment& moment);
    static bool entryMatches(const Entry& e, const Day& day, int second);
    void matching(const LocalMoment& moment, std::vector<char>& out) const;
    std::size_t pick(std::size_t sign, const std::vector<char>& matches) const;
    void decide(const LocalMoment& moment, Decision& out, std::vector<char>& matches) const;

    std::vector<Entry> entries_;
    std::vector<std::vector<std::uint32_t>> signShows_; // per sign, best first
    std::vector<std::vector<std::uint32_t>> showSigns_; // per entry, the signs it names
    std::vector<int> boundaries_; // seconds of a day where entries begin or end, with 0
    std::vector<std::vector<std::uint32_t>> boundaryShows_; // per boundary, the entries at it
    std::size_t cost_ = 0;
};

} // namespace lum::schedule
