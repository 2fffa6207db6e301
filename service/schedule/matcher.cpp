#include "service/schedule/matcher.h"

#include "common/datetime/day_count.h"

#include <algorithm>

namespace lum::schedule {

Matcher::Matcher(const Schedule& schedule) : signShows_(schedule.signs.size()) {
    entries_.reserve(schedule.shows.size());
    boundaries_.push_back(0);
    for (std::size_t i = 0; i < schedule.shows.size(); ++i) {
        const Show& show = schedule.shows[i];
        Entry e;
        e.days = show.days;
        e.timed = show.from && show.to;
        if (e.timed) {
            e.from = *show.from;
            e.to = *show.to;
            e.overnight = e.from > e.to;
            boundaries_.push_back(e.from);
            boundaries_.push_back(e.to);
        }
        e.firstDay = show.firstDate ? datetime::dayNumber(*show.firstDate)
                                    : std::numeric_limits<std::int64_t>::min();
        e.lastDay = show.lastDate ? datetime::dayNumber(*show.lastDate)
                                  : std::numeric_limits<std::int64_t>::max();
        entries_.push_back(e);
        for (std::size_t sign : show.signs)
            signShows_[sign].push_back(static_cast<std::uint32_t>(i));
    }
    std::sort(boundaries_.begin(), boundaries_.end());
    boundaries_.erase(std::unique(boundaries_.begin(), boundaries_.end()), boundaries_.end());
    for (auto& shows : signShows_)
        std::stable_sort(shows.begin(), shows.end(), [&](std::uint32_t a, std::uint32_t b) {
            return schedule.shows[a].priority > schedule.shows[b].priority;
        });
}

void Matcher::matching(const LocalMoment& moment, std::vector<char>& out) const {
    out.resize(entries_.size());
    const std::int64_t day = moment.day;
    const int weekday = datetime::weekdayOfDay(day);
    const int dayBefore = (weekday + 6) % 7;
    const int s = moment.second;
    // Whether the entry's range starts on that day: days and dates name the
    // day a range starts, also for the part of it after midnight.
    const auto startsOn = [](const Entry& e, std::int64_t d, int w) {
        return ((e.days >> w) & 1) != 0 && d >= e.firstDay && d <= e.lastDay;
    };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        bool match;
        if (!e.timed)
            match = startsOn(e, day, weekday);
        else if (!e.overnight)
            match = s >= e.from && s < e.to && startsOn(e, day, weekday);
        else
            match = (s >= e.from && startsOn(e, day, weekday)) ||
                    (s < e.to && startsOn(e, day - 1, dayBefore));
        out[i] = match;
    }
}

void Matcher::decide(const LocalMoment& moment, Decision& out) const {
    std::vector<char> matches;
    decide(moment, out, matches);
}

void Matcher::decide(const LocalMoment& moment, Decision& out, std::vector<char>& matches) const {
    matching(moment, matches);
    out.assign(signShows_.size(), kNoShow);
    for (std::size_t sign = 0; sign < signShows_.size(); ++sign) {
        for (std::uint32_t show : signShows_[sign]) {
            if (matches[show]) {
                out[sign] = show;
                break;
            }
        }
    }
}

Decision Matcher::decide(const LocalMoment& moment) const {
    Decision out;
    decide(moment, out);
    return out;
}

std::optional<LocalMoment> Matcher::nextChange(const LocalMoment& moment,
                                               std::int64_t lastDay) const {
    const Decision now = decide(moment);
    Decision then;
    std::vector<char> matches;
    // A decision changes only where an entry begins or ends, or at midnight,
    // where the day, its weekday and its date change.
    for (std::int64_t day = moment.day; day <= lastDay; ++day) {
        for (int second : boundaries_) {
            const LocalMoment candidate{day, second};
            if (candidate <= moment)
                continue;
            if (day == lastDay && second > 0)
                return std::nullopt;
            decide(candidate, then, matches);
            if (then != now)
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace lum::schedule
