#include "editor/recovery/recovery_schedule.h"

#include <algorithm>

namespace lum::recovery {

void RecoverySchedule::changed(Clock::time_point now) {
    if (!firstPending_)
        firstPending_ = now;
    lastChange_ = now;
}

void RecoverySchedule::taken(Clock::time_point now) {
    firstPending_.reset();
    lastTaken_ = now;
}

void RecoverySchedule::settled() {
    firstPending_.reset();
}

std::optional<Clock::time_point> RecoverySchedule::due() const {
    if (!firstPending_)
        return std::nullopt;
    // A pause in typing, but no later than kLatest after the oldest change
    // the copy lacks.
    Clock::time_point at = std::min(lastChange_ + kSettle, *firstPending_ + kLatest);
    // The previous copy was taken before the oldest pending change, so this
    // never pushes the copy past kLatest (kMinimumGap < kLatest).
    if (lastTaken_)
        at = std::max(at, *lastTaken_ + kMinimumGap);
    return at;
}

} // namespace lum::recovery
