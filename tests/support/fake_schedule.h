#pragma once

#include "service/runner/schedule_view.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A schedule the test writes directly: each sign plays the first entry that
// holds the moment. `Loader` reads the current one, or fails as a broken file
// does.
namespace lum::test {

using service::ScheduledSign;
using service::ScheduleLoader;
using service::ScheduleView;
using service::TimePoint;

struct FakeEntry {
    std::string sign;
    std::filesystem::path document;
    TimePoint from = TimePoint::min();
    TimePoint to = TimePoint::max();
};

struct FakeSchedule final : ScheduleView {
    std::vector<ScheduledSign> signs;
    std::vector<FakeEntry> entries;
    std::filesystem::path values;

    std::vector<ScheduledSign> Signs() const override { return signs; }
    // Each entry's line is its place in the list, from 1.
    std::vector<service::PlayingEntry> EntriesAt(TimePoint t) const override {
        std::vector<service::PlayingEntry> playing;
        for (const ScheduledSign& s : signs) {
            playing.emplace_back();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const FakeEntry& e = entries[i];
                if (e.sign == s.name && e.from <= t && t < e.to) {
                    playing.back() = {e.document, e.document.filename().string(),
                                      static_cast<int>(i + 1)};
                    break;
                }
            }
        }
        return playing;
    }
    std::vector<std::filesystem::path> Documents() const override {
        std::vector<std::filesystem::path> documents;
        for (const FakeEntry& e : entries)
            if (std::find(documents.begin(), documents.end(), e.document) == documents.end())
                documents.push_back(e.document);
        return documents;
    }
    std::optional<TimePoint> NextChange(TimePoint t) const override {
        std::optional<TimePoint> next;
        for (const FakeEntry& e : entries)
            for (TimePoint b : {e.from, e.to})
                if (b > t && b != TimePoint::max() && (!next || b < *next))
                    next = b;
        return next;
    }
    std::filesystem::path ValuesFile() const override { return values; }
};

// What the "file" holds now; the loader hands out copies of it.
struct ScheduleFile {
    // The test changes these while the service's loop may read them.
    std::mutex mutex;
    FakeSchedule current;
    std::string brokenBecause; // non-empty: the file does not read

    ScheduleLoader Loader() {
        return [this](const std::filesystem::path&) -> std::unique_ptr<ScheduleView> {
            std::lock_guard lock(mutex);
            if (!brokenBecause.empty())
                throw std::runtime_error(brokenBecause);
            return std::make_unique<FakeSchedule>(current);
        };
    }
};

} // namespace lum::test
