#pragma once

#include "editor/calibration/sensor_ini.h"
#include "editor/document/field_values.h"
#include "editor/link/transfer_job.h"
#include "service/runner/compiled_document.h"
#include "service/runner/schedule_view.h"
#include "service/runner/service_clock.h"
#include "service/runner/service_snapshot.h"
#include "service/runner/sign_control.h"
#include "service/runner/sign_link.h"
#include "service/runner/state_store.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The sign service without its waiting: what each sign should hold by the
// schedule, the values and the notices, compiled in memory and sent to each
// sign whose program differs, every sign on a thread of its own so that a slow or dead
// sign holds up no other; failed attempts retried with growing waits; each
// sign's clock set at start and once a day. `Step` does what is due at the
// clock's moment and says when it is next due; the loop (service_loop.h)
// waits for that, a transfer's end, a signal, a changed file or a request
// of a front. Every member runs on the loop's thread.
namespace lum::service {

// The wait after the first failed attempt, doubled after each further one,
// up to the longest.
inline constexpr std::chrono::seconds kFirstRetry{30};
inline constexpr std::chrono::seconds kLongestRetry = std::chrono::minutes(10);
// How often each sign's clock is set, and how far from a change of program
// its setting keeps.
inline constexpr std::chrono::hours kClockEvery{24};
inline constexpr std::chrono::minutes kQuietMargin{5};

// The wait before attempt n + 1 after n failures in a row (n >= 1).
std::chrono::seconds RetryWait(int failures);

struct ServiceSetup {
    std::filesystem::path scheduleFile;
    ScheduleLoader load;
    StateStore* state = nullptr;
    const ServiceClock* clock = nullptr;
    SignLink link;
    std::ostream* log = nullptr;
    std::string logPrefix; // "lumtool schedule: "
    calibration::CalibrationTexts calibration;
    // Runs on a transfer's thread when it ends: wakes the loop.
    std::function<void()> wake;
};

class SignService {
public:
    explicit SignService(ServiceSetup setup);
    // Stops whatever runs.
    ~SignService();
    SignService(const SignService&) = delete;
    SignService& operator=(const SignService&) = delete;

    // Reads the schedule and the values the first time; false when the
    // schedule cannot be read (the reason is logged).
    bool Start();
    // The schedule file changed, or a reload was asked for: read again. A
    // file that no longer reads keeps the old schedule running.
    void Reload();
    // The values file changed: documents that use a changed field are
    // compiled again.
    void ValuesChanged();
    // Does what is due at the clock's moment; returns when something is next
    // due, if ever without an event.
    std::optional<TimePoint> Step();
    // Stops running transfers between two bytes and waits for them.
    void Stop();

    // A notice goes to the sign ahead of its schedule (a program transfer
    // running to it is stopped) until `notice.seconds` have passed on the
    // service's clock; a second one replaces the first.
    ControlResult PostNotice(const std::string& sign, const NoticeRequest& notice);
    // Writes the value into the values file and takes it at once.
    ControlResult SetValue(const std::string& field, const std::string& value);
    // What the fronts are shown of the service now.
    ServiceSnapshot Snapshot() const;

    // Whether a transfer runs.
    bool Transferring() const;
    // Whether a transfer runs or has ended without `Step` having seen it.
    bool Busy() const;
    std::filesystem::path ValuesFile() const;

private:
    struct Notice {
        NoticeRequest request;
        TimePoint until;
        std::shared_ptr<const CompiledDocument> program;
    };
    struct Sign {
        std::string name;
        std::string port;
        std::string heldSha256; // what the state says the sign holds
        PlayingEntry entry;
        std::shared_ptr<const CompiledDocument> scheduled; // null: nothing to send
        std::optional<Notice> notice;
        std::deque<TimePoint> noticesAccepted; // within the last minute
        std::optional<TimePoint> nextChange;   // of this sign's document
        std::string reportedError;             // the compile error logged last, not to repeat it
        std::shared_ptr<link::TransferJob> job;
        bool jobIsClock = false;
        std::string jobLabel;    // what the log calls the program
        std::string jobDocument; // what the state records
        std::shared_ptr<const CompiledDocument> jobProgram;
        int failures = 0;
        std::optional<TimePoint> retryAt;
        TimePoint clockDue{};
        // What the fronts show, kept as the state store is written.
        std::string since;
        std::string lastUpload;
        std::string lastUploadAt;
        std::string lastError;
    };

    // The program the sign should hold now: the notice's while one shows.
    static const std::shared_ptr<const CompiledDocument>& Target(const Sign& sign);
    Sign* FindSign(const std::string& name);
    void TakeValues(document::FieldValues values);
    void NextChanges(TimePoint now, const std::vector<PlayingEntry>& playing);
    std::string Refusal() const;
    void Log(const std::string& line) const;
    bool ReadSchedule(bool first);
    void ReadValues();
    void Retarget(TimePoint now);
    std::shared_ptr<const CompiledDocument> Compiled(const std::filesystem::path& document);
    void Collect(Sign& sign, TimePoint now);
    void StartProgram(Sign& sign);
    void StartClock(Sign& sign);
    void Fail(Sign& sign, const std::string& why, TimePoint now, bool program);
    TimePoint QuietMoment(TimePoint due) const;

    ServiceSetup setup_;
    std::unique_ptr<ScheduleView> schedule_;
    std::vector<std::unique_ptr<Sign>> signs_;
    document::FieldValues values_;
    std::map<std::filesystem::path, std::shared_ptr<const CompiledDocument>> compiled_;
    // The fields each document of the schedule uses, kept when a changed
    // value drops its program from compiled_.
    std::map<std::filesystem::path, std::set<std::string>> documentFields_;
    std::string reloadProblem_;
    std::optional<TimePoint> nextChange_;
    bool retarget_ = true;
};

} // namespace lum::service
