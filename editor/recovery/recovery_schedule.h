#pragma once

#include <chrono>
#include <optional>

// When the editor writes the recovery copy of a modified document. A change
// reaches the copy within kLatest; while the user types, the copy waits for a
// short pause (kSettle) so that it is not rewritten at every key; two copies
// are never taken closer than kMinimumGap. The times are handed in, so the
// rule runs on any clock: the window passes the steady clock, tests their own.
namespace lum::recovery {

using Clock = std::chrono::steady_clock;

inline constexpr std::chrono::seconds kLatest{20};
inline constexpr std::chrono::seconds kMinimumGap{5};
inline constexpr std::chrono::seconds kSettle{2};

class RecoverySchedule {
public:
    // The document changed at `now`.
    void changed(Clock::time_point now);
    // A copy was taken at `now`: it holds every change made until then.
    void taken(Clock::time_point now);
    // The document has no unsaved changes any more (saved, new, opened,
    // closed): nothing is due until the next change.
    void settled();

    // When the next copy is to be taken; nothing while the copy holds every
    // change.
    std::optional<Clock::time_point> due() const;
    bool isDue(Clock::time_point now) const {
        const auto at = due();
        return at && *at <= now;
    }

private:
    std::optional<Clock::time_point> firstPending_; // the oldest change not in the copy
    Clock::time_point lastChange_{};
    std::optional<Clock::time_point> lastTaken_;
};

} // namespace lum::recovery
