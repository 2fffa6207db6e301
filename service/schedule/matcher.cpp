/*
 * Turns a schedule into small arrays and answers from them what each sign plays at a moment and
 * when that next changes. A decision first marks which entries match, then takes for each sign the
 * first marked entry of its sorted list. The search for the next change starts from such marks and
 * walks the boundaries day by day, renewing only the marks that can differ there. The constructor
 * does all the preparation, and later calls keep their working memory outside the object.
 */
#include "service/schedule/matcher.h"

#include "common/datetime/day_count.h"

#include <algorithm>

namespace lum::schedule {

Matcher::Matcher(const Schedule& schedule)
    : signShows_(schedule.signs.size()), showSigns_(schedule.shows.size()) {
    entries_.reserve(schedule.shows.size());
    // nextChange matches all entries anew at boundary 0, so it must be there even when no entry is
    // timed.
    boundaries_.push_back(0);
    for (std::size_t i = 0; i < schedule.shows.size(); ++i) {
        const Show& show = schedule.shows[i];
        Entry e;
        e.days = show.days;
        e.timed = show.from && show.to;
        if (e.timed) {
            e.from = *show.from;
            e.to = *show.to;
            // 22:00 to 02:00 is 79200 to 7200, so it runs past midnight. Equal ends do not count
            // as overnight, and such a range holds no second.
            e.overnight = e.from > e.to;
            boundaries_.push_back(e.from);
            boundaries_.push_back(e.to);
        }
        // A missing date becomes the extreme value, so the range test needs no special case for
        // open ends.
        e.firstDay = show.firstDate ? datetime::dayNumber(*show.firstDate)
                                    : std::numeric_limits<std::int64_t>::min();
        e.lastDay = show.lastDate ? datetime::dayNumber(*show.lastDate)
                                  : std::numeric_limits<std::int64_t>::max();
        entries_.push_back(e);
        for (std::size_t sign : show.signs) {
            // The sign numbers index signShows_ unchecked, so each must be below the number of
            // signs.
            signShows_[sign].push_back(static_cast<std::uint32_t>(i));
            showSigns_[i].push_back(static_cast<std::uint32_t>(sign));
        }
        cost_ += 1 + show.signs.size();
    }
    cost_ += signShows_.size();
    std::sort(boundaries_.begin(), boundaries_.end());
    boundaries_.erase(std::unique(boundaries_.begin(), boundaries_.end()), boundaries_.end());
    boundaryShows_.resize(boundaries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].timed)
            continue;
        for (int second : {entries_[i].from, entries_[i].to}) {
            // The search always hits the exact value: both ends were added above, and only
            // duplicates were removed.
            const auto at = std::lower_bound(boundaries_.begin(), boundaries_.end(), second);
            boundaryShows_[static_cast<std::size_t>(at - boundaries_.begin())].push_back(
                static_cast<std::uint32_t>(i));
        }
    }
    // The lists were filled in schedule order, which the stable sort keeps among equal priorities.
    // pick relies on this when it stops at the first match.
    for (auto& shows : signShows_)
        std::stable_sort(shows.begin(), shows.end(), [&](std::uint32_t a, std::uint32_t b) {
            return schedule.shows[a].priority > schedule.shows[b].priority;
        });
}

bool Matcher::entryMatches(const Entry& e, const Day& day, int second) {
    // Whether the entry's range starts on that day: days and dates name the
    // day a range starts, also for the part of it after midnight.
    const auto startsOn = [&e](std::int64_t d, int w) {
        // Bit w of `days` stands for weekday w as datetime::weekdayOfDay numbers it.
        return ((e.days >> w) & 1) != 0 && d >= e.firstDay && d <= e.lastDay;
    };
    if (!e.timed)
        return startsOn(day.day, day.weekday);
    // The end is exclusive, so an entry ending at 10:00 and one starting then never match
    // together.
    if (!e.overnight)
        return second >= e.from && second < e.to && startsOn(day.day, day.weekday);
    // For 22:00 to 02:00, second 3600 fails the first half and passes `second < 7200`, so the day
    // before is tested as the starting day. Adding 6 modulo 7 steps the weekday back without going
    // negative: 0 becomes 6.
    return (second >= e.from && startsOn(day.day, day.weekday)) ||
           (second < e.to && startsOn(day.day - 1, (day.weekday + 6) % 7));
}

Matcher::Day Matcher::dayOf(const LocalMoment& moment) {
    return {moment.day, datetime::weekdayOfDay(moment.day)};
}

void Matcher::matching(const LocalMoment& moment, std::vector<char>& out) const {
    out.resize(entries_.size());
    const Day day = dayOf(moment);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        out[i] = entryMatches(entries_[i], day, moment.second);
}

std::size_t Matcher::pick(std::size_t sign, const std::vector<char>& matches) const {
    for (std::uint32_t show : signShows_[sign])
        if (matches[show])
            return show;
    return kNoShow;
}

void Matcher::decide(const LocalMoment& moment, Decision& out) const {
    std::vector<char> matches;
    decide(moment, out, matches);
}

// Hands the marks back as well, so that nextChange can go on from them.
void Matcher::decide(const LocalMoment& moment, Decision& out, std::vector<char>& matches) const {
    matching(moment, matches);
    out.resize(signShows_.size());
    for (std::size_t sign = 0; sign < signShows_.size(); ++sign)
        out[sign] = pick(sign, matches);
}

Decision Matcher::decide(const LocalMoment& moment) const {
    Decision out;
    decide(moment, out);
    return out;
}

std::optional<LocalMoment> Matcher::nextChange(const LocalMoment& moment,
                                               std::int64_t lastDay) const {
    Decision now;
    std::vector<char> matches;
    decide(moment, now, matches);
    // An entry's match changes only at its own `from` and `to` and at
    // midnight, where the day, its weekday and its date change. So at
    // midnight every entry is matched again; at another boundary only the
    // entries that begin or end there, and only their signs may change.
    // Until a change is found every sign's decision is that of `moment`.
    for (std::int64_t day = moment.day; day <= lastDay; ++day) {
        for (std::size_t k = 0; k < boundaries_.size(); ++k) {
            const LocalMoment candidate{day, boundaries_[k]};
            // Skips boundaries already reached on the first day; on later days every candidate is
            // after `moment`.
            if (candidate <= moment)
                continue;
            // Midnight of `lastDay` is still examined, but nothing later that day.
            if (day == lastDay && candidate.second > 0)
                return std::nullopt;
            if (candidate.second == 0) {
                matching(candidate, matches);
                for (std::size_t sign = 0; sign < signShows_.size(); ++sign)
                    if (pick(sign, matches) != now[sign])
                        return candidate;
                // The fresh marks are the base that the day's later boundaries update.
                continue;
            }
            const Day today = dayOf(candidate);
            for (std::uint32_t show : boundaryShows_[k])
                matches[show] = entryMatches(entries_[show], today, candidate.second);
            // Signs are picked only after all marks at this boundary are renewed. If one show ends
            // and another starts at 10:00, picking in between could report a decision that holds
            // at no moment.
            for (std::uint32_t show : boundaryShows_[k])
                for (std::uint32_t sign : showSigns_[show])
                    if (pick(sign, matches) != now[sign])
                        return candidate;
        }
    }
    return std::nullopt;
}

} // namespace lum::schedule
