/*
 * Puts the schedule library behind the ScheduleView interface. LoadScheduleFile reads the file
 * and, when it reads without faults, moves the result into a FileSchedule, which answers from that
 * schedule and its matcher without reading the file again. Moments come in as TimePoint and are
 * cut to whole seconds before the matcher sees them.
 */
#include "service/runner/schedule_file.h"

#include "service/schedule/local_clock.h"
#include "service/schedule/matcher.h"
#include "service/schedule/schedule_reader.h"

#include <set>
#include <stdexcept>

namespace lum::service {

namespace {

// How far ahead a change is looked for; with none by then the service
// looks again at that moment.
constexpr std::time_t kLookAhead = 8 * 86400;

std::time_t Seconds(TimePoint t) {
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(t));
}

class FileSchedule final : public ScheduleView {
public:
    // matcher_ is made from the member schedule_, as s has been moved from by then; schedule_ must
    // therefore stay declared before matcher_.
    explicit FileSchedule(schedule::Schedule s) : schedule_(std::move(s)), matcher_(schedule_) {}

    std::vector<ScheduledSign> Signs() const override {
        std::vector<ScheduledSign> signs;
        for (const schedule::Sign& s : schedule_.signs)
            signs.push_back({s.name, s.port});
        return signs;
    }

    std::vector<PlayingEntry> EntriesAt(TimePoint t) const override {
        const schedule::Decision decision = matcher_.decide(schedule::scheduleMomentAt(Seconds(t)));
        std::vector<PlayingEntry> entries(decision.size());
        // decision holds for each sign an index into schedule_.shows, or kNoShow; a sign with
        // kNoShow keeps the default entry, whose document path is empty.
        for (std::size_t i = 0; i < decision.size(); ++i)
            if (decision[i] != schedule::kNoShow) {
                const schedule::Show& show = schedule_.shows[decision[i]];
                entries[i] = {show.documentPath, show.document, show.line};
            }
        return entries;
    }

    std::vector<std::filesystem::path> Documents() const override {
        // The set only filters out repeats; the vector keeps the order of schedule_.shows.
        std::set<std::filesystem::path> seen;
        std::vector<std::filesystem::path> documents;
        for (const schedule::Show& show : schedule_.shows)
            if (seen.insert(show.documentPath).second)
                documents.push_back(show.documentPath);
        return documents;
    }

    std::optional<TimePoint> NextChange(TimePoint t) const override {
        const std::time_t now = Seconds(t);
        const auto next = schedule::nextChangeAt(matcher_, now, now + kLookAhead);
        // The result always holds a moment: when no change is found within eight days, it is the
        // end of that span.
        return std::chrono::system_clock::from_time_t(next ? *next : now + kLookAhead);
    }

    std::filesystem::path ValuesFile() const override {
        return schedule_.dataPath.value_or(std::filesystem::path{});
    }

private:
    schedule::Schedule schedule_;
    schedule::Matcher matcher_;
};

} // namespace

std::unique_ptr<ScheduleView> LoadScheduleFile(const std::filesystem::path& file) {
    schedule::ReadOutcome read = schedule::readSchedule(file);
    if (!read.ok()) {
        // Two faults become one message, "first; second".
        std::string why;
        for (const schedule::Fault& f : read.faults)
            why += (why.empty() ? "" : "; ") + schedule::format(f);
        throw std::runtime_error(why);
    }
    return std::make_unique<FileSchedule>(std::move(read.schedule));
}

} // namespace lum::service
