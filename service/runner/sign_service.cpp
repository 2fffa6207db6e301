/*
 * Keeps signs supplied with the program that the schedule, or a notice ahead of it, gives them,
 * and with a regular clock setting. It compares the hash of what a sign should hold with that of
 * what it is known to hold, and sends on a difference. Reloads, changed values and requests mostly
 * alter state that Step then acts on: it collects ended transfers, works out the targets and
 * starts new transfers on threads of their own. That state has no lock, so the calls belong on one
 * thread.
 */
#include "service/runner/sign_service.h"

#include "common/fileio/replace_file.h"
#include "editor/link/port_problem.h"
#include "service/runner/notice.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace lum::service {

// The wait doubles with each failure after the first: the fourth in a row waits eight times
// kFirstRetry, unless kLongestRetry is less. The loop ends once the limit is reached, so a long
// run of failures cannot overflow the count.
std::chrono::seconds RetryWait(int failures) {
    std::chrono::seconds wait = kFirstRetry;
    for (int i = 1; i < failures && wait < kLongestRetry; ++i)
        wait *= 2;
    return std::min(wait, kLongestRetry);
}

namespace {

// How many changes of the schedule are looked through for the next one of
// each sign: beyond them a sign's next change is left unknown.
constexpr int kChangesLookedAt = 16;
constexpr std::chrono::hours kChangesLookedFor{8 * 24};

std::string Seconds(std::chrono::seconds s) {
    if (s.count() % 60 == 0)
        return std::to_string(s.count() / 60) + " min";
    return std::to_string(s.count()) + " s";
}

// Why the sign did not receive it; empty when it did.
std::string Failure(const std::string& port, const link::TransferOutcome& o, bool program) {
    using End = link::TransferOutcome::End;
    if (o.end == End::Failed)
        return link::DescribePortErrorEnglish(port, o.error,
                                              link::TransferReach{o.sent, o.total, program});
    if (o.end == End::Cancelled)
        return "stopped after " + std::to_string(o.sent) + " of " + std::to_string(o.total) +
               " bytes";
    // A transfer that ran to its end still counts as failed when writes timed out, so the program
    // is tried again instead of being recorded as held.
    if (o.timedOutWrites > 0)
        return "the line held the data (" + std::to_string(o.timedOutWrites) + " writes timed out)";
    return {};
}

} // namespace

SignService::SignService(ServiceSetup setup) : setup_(std::move(setup)) {}

// The jobs' functions refer to setup_.link, so the transfers must have ended before the members
// go. Stop reads the clock even without a job, so the clock must still exist here.
SignService::~SignService() {
    Stop();
}

void SignService::Log(const std::string& line) const {
    *setup_.log << setup_.logPrefix << line << std::endl;
}

bool SignService::Start() {
    if (!ReadSchedule(true))
        return false;
    const TimePoint now = setup_.clock->Now();
    // The clock of every sign is set first thing, then once a day.
    for (auto& sign : signs_)
        sign->clockDue = now;
    return true;
}

void SignService::Reload() {
    ReadSchedule(false);
}

// The new schedule is loaded in full before anything is touched: a file that does not read leaves
// the signs, their transfers and the old schedule as they were.
bool SignService::ReadSchedule(bool first) {
    std::unique_ptr<ScheduleView> schedule;
    try {
        schedule = setup_.load(setup_.scheduleFile);
    } catch (const std::exception& e) {
        Log(first ? std::string(e.what())
                  : std::string(e.what()) + "; the schedule read before keeps running");
        if (!first)
            reloadProblem_ = e.what();
        return false;
    }
    if (!first)
        Log("read " + setup_.scheduleFile.string() + " again");
    reloadProblem_.clear();
    schedule_ = std::move(schedule);

    // Signs keep what they know across a reload; those no longer named stop.
    std::vector<std::unique_ptr<Sign>> signs;
    for (const ScheduledSign& s : schedule_->Signs()) {
        // Signs taken over leave a null behind in signs_, hence the test of o; what is left after
        // the loop is no longer in the schedule. A running transfer moves along with its sign and
        // goes on.
        auto old = std::find_if(signs_.begin(), signs_.end(),
                                [&](const auto& o) { return o && o->name == s.name; });
        std::unique_ptr<Sign> sign;
        if (old != signs_.end()) {
            sign = std::move(*old);
        } else {
            sign = std::make_unique<Sign>();
            sign->name = s.name;
            sign->clockDue = setup_.clock->Now();
            // The record tells what the sign was last known to hold, so that neither a restart nor
            // a sign coming back into the schedule has the same program sent again.
            if (const auto record = setup_.state->Find(s.name)) {
                sign->heldSha256 = record->programSha256;
                sign->since = record->since;
                if (record->failuresInRow > 0) {
                    sign->lastUpload = "failed";
                    sign->lastUploadAt = record->failedAt;
                    sign->lastError = record->lastFailure;
                } else if (!record->programSha256.empty()) {
                    sign->lastUpload = "ok";
                    sign->lastUploadAt = record->since;
                }
            }
        }
        if (sign->port != s.port) {
            // A sign moved to another port (or a new one) starts its attempts
            // afresh; what it holds stays as the state knows it.
            sign->port = s.port;
            sign->failures = 0;
            sign->retryAt.reset();
        }
        signs.push_back(std::move(sign));
    }
    for (auto& gone : signs_)
        if (gone && gone->job) {
            // Wait holds up the loop until the transfer is done with the port, which a sign of the
            // new schedule may need next.
            gone->job->Cancel();
            gone->job->Wait();
            Log(gone->name + ": no longer in the schedule: transfer stopped");
        }
    signs_ = std::move(signs);
    // Documents may have changed on the disk as well.
    compiled_.clear();
    documentFields_.clear();
    // This comes before the documents are compiled, as their programs are made with values_.
    ReadValues();
    // Every document once, so that the fields they use are known before
    // they play.
    for (const std::filesystem::path& document : schedule_->Documents())
        Compiled(document);
    retarget_ = true;
    return true;
}

void SignService::ReadValues() {
    const std::filesystem::path file = ValuesFile();
    if (file.empty()) {
        values_.clear();
        return;
    }
    try {
        values_ = document::loadFieldValues(file);
    } catch (const std::exception& e) {
        Log(std::string(e.what()) + "; the values read before stay in use");
    }
}

void SignService::ValuesChanged() {
    if (!schedule_)
        return;
    // ReadValues overwrites values_, but TakeValues compares its argument with values_. The
    // exchange puts the old values back and hands over the new ones; after a failed read both are
    // equal and nothing follows.
    const document::FieldValues before = values_;
    ReadValues();
    TakeValues(std::exchange(values_, before));
}

void SignService::TakeValues(document::FieldValues values) {
    // Gathers the fields removed, added or given another value: from {a=1, b=2} to {b=3, c=4}, all
    // of a, b and c have changed.
    std::set<std::string> changed;
    for (const auto& [name, value] : values_) {
        const auto now = values.find(name);
        if (now == values.end() || now->second != value)
            changed.insert(name);
    }
    for (const auto& [name, value] : values)
        if (!values_.contains(name))
            changed.insert(name);
    values_ = std::move(values);
    if (changed.empty())
        return;
    // Only documents that use a changed field are compiled again: the others
    // would make the programs the signs have.
    std::erase_if(compiled_, [&](const auto& entry) {
        const std::set<std::string>& fields = entry.second->fields;
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return changed.contains(f); });
    });
    // The signs still point to the programs made before; at the next Step, Retarget gives them the
    // new ones.
    retarget_ = true;
}

std::filesystem::path SignService::ValuesFile() const {
    if (!schedule_)
        return {};
    return schedule_->ValuesFile();
}

std::shared_ptr<const CompiledDocument>
SignService::Compiled(const std::filesystem::path& document) {
    // A null entry means not compiled since the last reload or change of its fields. A document
    // that does not compile is kept with its error, so it is not tried again at each Retarget.
    auto& entry = compiled_[document];
    if (!entry) {
        entry = std::make_shared<const CompiledDocument>(
            CompileDocument(document, values_, setup_.calibration));
        // Kept apart from compiled_, because TakeValues drops entries there while SetValue and
        // Snapshot still need to know which fields the documents use.
        documentFields_[document] = entry->fields;
    }
    return entry;
}

// Entries and signs are matched by index. This relies on EntriesAt answering in the order of
// schedule_->Signs(), in which ReadSchedule builds signs_.
void SignService::Retarget(TimePoint now) {
    const std::vector<PlayingEntry> playing = schedule_->EntriesAt(now);
    for (std::size_t i = 0; i < signs_.size(); ++i) {
        Sign& sign = *signs_[i];
        sign.entry = i < playing.size() ? playing[i] : PlayingEntry{};
        // Null means nothing to send: a sign without a document, or with one that does not
        // compile, keeps what it holds.
        sign.scheduled.reset();
        if (sign.entry.document.empty())
            continue;
        auto compiled = Compiled(sign.entry.document);
        if (!compiled->error.empty()) {
            if (sign.reportedError != compiled->error)
                Log(sign.name + ": " + compiled->error + "; the sign keeps what it holds");
            sign.reportedError = compiled->error;
            continue;
        }
        sign.reportedError.clear();
        sign.scheduled = std::move(compiled);
    }
    nextChange_ = schedule_->NextChange(now);
    NextChanges(now, playing);
    retarget_ = false;
}

// Each sign's next change: the schedule's changes are walked until every
// sign has one where its document differs, or far enough.
void SignService::NextChanges(TimePoint now, const std::vector<PlayingEntry>& playing) {
    std::size_t open = 0;
    for (auto& sign : signs_) {
        sign->nextChange.reset();
        ++open;
    }
    // Changes that give only other signs a new document are passed over: if this sign plays A
    // through a change at 08:00 and gets B at 09:00, its next change is 09:00.
    TimePoint t = now;
    for (int k = 0; k < kChangesLookedAt && open > 0; ++k) {
        const std::optional<TimePoint> next = schedule_->NextChange(t);
        if (!next || *next <= t || *next > now + kChangesLookedFor)
            return;
        const std::vector<PlayingEntry> later = schedule_->EntriesAt(*next);
        for (std::size_t i = 0; i < signs_.size() && i < later.size() && i < playing.size(); ++i)
            if (!signs_[i]->nextChange && later[i].document != playing[i].document) {
                signs_[i]->nextChange = *next;
                --open;
            }
        t = *next;
    }
}

// A notice hides the scheduled program without replacing it, so the schedule goes on underneath
// and takes over again once the notice is reset.
const std::shared_ptr<const CompiledDocument>& SignService::Target(const Sign& sign) {
    return sign.notice ? sign.notice->program : sign.scheduled;
}

// Program and clock attempts share one count and one retry moment, as both go through the same
// port. A failed clock setting leaves the last upload's outcome as it is.
void SignService::Fail(Sign& sign, const std::string& why, TimePoint now, bool program) {
    ++sign.failures;
    if (program) {
        sign.lastUpload = "failed";
        sign.lastUploadAt = FormatLocal(now);
        sign.lastError = why;
    }
    const std::chrono::seconds wait = RetryWait(sign.failures);
    sign.retryAt = now + wait;
    Log(sign.name + ": failed: " + why + "; next attempt in " + Seconds(wait));
    setup_.state->Failed(sign.name, sign.port, why, FormatLocal(now));
}

// Takes the outcome out of the sign and makes it idle again. Step calls this for finished jobs
// only; from Stop the job was just cancelled, and Wait blocks until it ends.
void SignService::Collect(Sign& sign, TimePoint now) {
    const link::TransferOutcome outcome = sign.job->Wait();
    sign.job.reset();
    if (outcome.unexpectedInput > 0)
        Log(sign.name + ": warning: " +
            link::DescribeUnexpectedInputEnglish(sign.port, outcome.unexpectedInput));
    const std::string why = Failure(sign.port, outcome, !sign.jobIsClock);
    // This stands before the branches below, which return: a cancelled transfer may have left part
    // of a program in the sign too.
    if (!why.empty() && !sign.jobIsClock && outcome.sent > 0) {
        // The sign took part of a program: what it holds now is known to
        // no one, so the next program is sent whatever it is.
        sign.heldSha256.clear();
        sign.since = FormatLocal(now);
        setup_.state->Interrupted(sign.name, sign.port, FormatLocal(now));
    }
    // A cancelled transfer is no failure: no attempt is counted and no wait set, so the notice
    // that cut an upload short can start in the same Step.
    if (outcome.end == link::TransferOutcome::End::Cancelled) {
        Log(sign.name + ": " + why);
        return;
    }
    if (!why.empty()) {
        Fail(sign, why, now, !sign.jobIsClock);
        return;
    }
    sign.failures = 0;
    sign.retryAt.reset();
    if (sign.jobIsClock) {
        sign.clockDue = QuietMoment(now + kClockEvery);
        Log(sign.name + ": clock set");
        setup_.state->ClockSet(sign.name, sign.port, FormatLocal(now));
        return;
    }
    // Taken from the program that was sent, not from Target, which may have changed during the
    // transfer; Step then sees the difference and sends the newer one.
    sign.heldSha256 = sign.jobProgram->sha256;
    sign.since = FormatLocal(now);
    sign.lastUpload = "ok";
    sign.lastUploadAt = sign.since;
    sign.lastError.clear();
    Log(sign.name + ": received " + sign.jobLabel + " (" +
        std::to_string(sign.jobProgram->program.size()) + " bytes)");
    setup_.state->Received(sign.name, sign.port, sign.jobDocument, sign.jobProgram->sha256,
                           static_cast<std::int64_t>(sign.jobProgram->program.size()),
                           FormatLocal(now));
    sign.jobProgram.reset();
}

// A day's clock setting keeps away from the moments the schedule changes
// programs, when signs are busy receiving.
TimePoint SignService::QuietMoment(TimePoint due) const {
    if (!schedule_)
        return due;
    // A change within the margin on either side moves `due` to a margin after it. With a margin of
    // 10 minutes, say, a change at 12:00 moves 12:05 to 12:10, which stands if the next change is
    // at 12:30. When changes lie too close together, the eighth move is taken as it is.
    for (int tries = 0; tries < 8; ++tries) {
        const auto change = schedule_->NextChange(due - kQuietMargin);
        if (!change || *change > due + kQuietMargin)
            return due;
        due = *change + kQuietMargin;
    }
    return due;
}

void SignService::StartProgram(Sign& sign) {
    sign.jobIsClock = false;
    sign.jobProgram = Target(sign);
    if (sign.notice) {
        sign.jobLabel = "the notice";
        sign.jobDocument = "(notice)";
    } else {
        sign.jobLabel = sign.entry.document.filename().string();
        sign.jobDocument = sign.entry.document.string();
    }
    Log(sign.name + ": sending " + sign.jobLabel + " (" +
        std::to_string(sign.jobProgram->program.size()) + " bytes) to " + sign.port +
        (sign.failures > 0 ? ", attempt " + std::to_string(sign.failures + 1) : ""));
    const SignLink& link = setup_.link;
    // The job copies the port and shares ownership of the program, so a reload or retarget cannot
    // take them away while bytes go out. The link is only referred to, as setup_ outlives the job.
    sign.job = std::make_shared<link::TransferJob>(
        [&link, port = sign.port, program = sign.jobProgram](link::TransferMonitor& monitor) {
            return link::TransferJob::Result{link.sendProgram(port, program->program, monitor), {}};
        },
        setup_.wake);
}

void SignService::StartClock(Sign& sign) {
    sign.jobIsClock = true;
    Log(sign.name + ": setting the clock on " + sign.port +
        (sign.failures > 0 ? ", attempt " + std::to_string(sign.failures + 1) : ""));
    const SignLink& link = setup_.link;
    const ServiceClock* clock = setup_.clock;
    // The time is handed over as a function, so that the link can read it when it needs it, not
    // when the job is made. The clock is thus read outside the loop's thread.
    sign.job = std::make_shared<link::TransferJob>(
        [&link, clock, port = sign.port](link::TransferMonitor& monitor) {
            const link::ClockTransfer t = link.sendClock(
                port, [clock] { return LocalTimeOf(clock->Now()); }, monitor);
            return link::TransferJob::Result{t.result, t.sent};
        },
        setup_.wake);
}

// The order matters: collecting makes signs idle, retargeting brings their targets up to date, and
// only then are transfers chosen. Returns the earliest moment at which time alone gives more to
// do; none means only an event can.
std::optional<TimePoint> SignService::Step() {
    const TimePoint now = setup_.clock->Now();
    std::optional<StateStore::Batch> batch; // what all of them change, written at once
    for (auto& sign : signs_)
        if (sign->job && sign->job->Finished()) {
            if (!batch)
                batch.emplace(*setup_.state);
            Collect(*sign, now);
        }
    if (batch)
        batch->Commit();
    if (!schedule_)
        return std::nullopt;
    if (retarget_ || (nextChange_ && now >= *nextChange_))
        Retarget(now);

    std::optional<TimePoint> next = nextChange_;
    auto due = [&](TimePoint t) {
        if (!next || t < *next)
            next = t;
    };
    for (auto& sign : signs_) {
        // Ended before Target is read, so the scheduled program is compared, and sent if it
        // differs, in this same turn.
        if (sign->notice && now >= sign->notice->until) {
            sign->notice.reset();
            Log(sign->name + ": the notice ends");
        }
        if (sign->notice)
            due(sign->notice->until);
        // A running transfer adds no moment of its own: its end wakes the loop through
        // setup_.wake.
        if (sign->job)
            continue;
        const auto& target = Target(*sign);
        const bool wantsProgram = target && target->sha256 != sign->heldSha256;
        const bool wantsClock = now >= sign->clockDue;
        if (!wantsProgram && !wantsClock) {
            due(sign->clockDue);
            continue;
        }
        if (sign->retryAt && now < *sign->retryAt) {
            due(*sign->retryAt);
            continue;
        }
        // The program first: the clock waits for a quiet moment.
        if (wantsProgram)
            StartProgram(*sign);
        else
            StartClock(*sign);
    }
    return next;
}

// All transfers are told to stop before any is waited for, so they wind down side by side instead
// of one after the other. Collecting them records partly sent programs in the state.
void SignService::Stop() {
    for (auto& sign : signs_)
        if (sign->job)
            sign->job->Cancel();
    const TimePoint now = setup_.clock->Now();
    std::optional<StateStore::Batch> batch;
    for (auto& sign : signs_)
        if (sign->job) {
            if (!batch)
                batch.emplace(*setup_.state);
            Collect(*sign, now);
        }
    if (batch)
        batch->Commit();
}

// False once the last transfer has ended, even if Step has yet to collect it; Busy stays true
// until then.
bool SignService::Transferring() const {
    return std::any_of(signs_.begin(), signs_.end(),
                       [](const auto& s) { return s->job && !s->job->Finished(); });
}

bool SignService::Busy() const {
    return std::any_of(signs_.begin(), signs_.end(),
                       [](const auto& s) { return s->job != nullptr; });
}

SignService::Sign* SignService::FindSign(const std::string& name) {
    for (auto& sign : signs_)
        if (sign->name == name)
            return sign.get();
    return nullptr;
}

// Requests wait for a schedule that reads: what they would change may not
// be in the file being written.
std::string SignService::Refusal() const {
    if (!schedule_)
        return "the service has not started";
    if (!reloadProblem_.empty())
        return "the schedule file does not read now: " + reloadProblem_;
    return {};
}

ControlResult SignService::PostNotice(const std::string& name, const NoticeRequest& request) {
    if (std::string why = Refusal(); !why.empty())
        return {ControlError::Unavailable, std::move(why)};
    Sign* sign = FindSign(name);
    if (!sign)
        return {ControlError::UnknownSign, "no sign of that name in the schedule"};
    if (std::string why = NoticeProblem(request); !why.empty())
        return {ControlError::BadValue, std::move(why)};
    const TimePoint now = setup_.clock->Now();
    // Keeps a sliding minute: after ten notices accepted between 12:00:00 and 12:00:30, the next
    // is refused until 12:01:00, when the first drops out. Refused requests are not counted.
    while (!sign->noticesAccepted.empty() &&
           sign->noticesAccepted.front() <= now - std::chrono::minutes(1))
        sign->noticesAccepted.pop_front();
    if (sign->noticesAccepted.size() >= static_cast<std::size_t>(kNoticesPerMinute))
        return {ControlError::TooManyNotices,
                "more than " + std::to_string(kNoticesPerMinute) + " notices a minute to " + name};
    auto program = std::make_shared<const CompiledDocument>(
        CompileDocument(NoticeDocument(request), "the notice", values_, setup_.calibration));
    if (!program->error.empty())
        return {ControlError::BadValue, program->error};
    sign->noticesAccepted.push_back(now);
    sign->notice = Notice{request, now + std::chrono::seconds(request.seconds), program};
    // The notice goes at once: a program on its way is stopped, a wait
    // after failures is cut short.
    if (sign->job && !sign->jobIsClock && sign->jobProgram->sha256 != program->sha256)
        sign->job->Cancel();
    // The count of failures stays, so if the notice fails too, the wait goes on growing up to its
    // limit.
    sign->retryAt.reset();
    Log(name + ": a notice for " + std::to_string(request.seconds) + " s");
    return {};
}

ControlResult SignService::SetValue(const std::string& field, const std::string& value) {
    if (std::string why = Refusal(); !why.empty())
        return {ControlError::Unavailable, std::move(why)};
    const std::filesystem::path file = ValuesFile();
    if (file.empty())
        return {ControlError::Unavailable,
                "the schedule names no values file ([data] file): no value can be kept"};
    const bool used = std::any_of(documentFields_.begin(), documentFields_.end(),
                                  [&](const auto& d) { return d.second.contains(field); });
    if (!used && !values_.contains(field))
        return {ControlError::UnknownField,
                "no field of that name in the values file or the schedule's documents"};
    if (const auto problem = document::fieldValueProblem(value);
        problem != document::FieldValueProblem::None)
        return {ControlError::BadValue, "the value: " + document::describe(problem)};
    // The change is made to a copy and written out first: if the write fails, values_ and the
    // programs stay as they were.
    document::FieldValues values = values_;
    values[field] = value;
    try {
        fileio::replaceFile(file, document::serializeFieldValues(values));
    } catch (const std::exception& e) {
        Log("cannot keep the value of " + field + ": " + e.what());
        return {ControlError::Unavailable,
                std::string("cannot write the values file: ") + e.what()};
    }
    Log("set the value of " + field + " in " + file.string());
    // Taken at once: the file's change, when it is seen, finds the same values.
    TakeValues(std::move(values));
    return {};
}

ServiceSnapshot SignService::Snapshot() const {
    ServiceSnapshot out;
    out.reloadProblem = reloadProblem_;
    out.signs.reserve(signs_.size());
    for (const auto& sign : signs_) {
        SignSnapshot s;
        SignState& st = s.state;
        st.name = sign->name;
        st.port = sign->port;
        st.entryLine = sign->entry.line;
        st.document = sign->entry.written;
        st.since = sign->since;
        if (sign->nextChange)
            st.nextChange = FormatLocal(*sign->nextChange);
        st.lastUpload = sign->lastUpload;
        st.lastUploadAt = sign->lastUploadAt;
        st.lastError = sign->lastError;
        if (sign->notice)
            st.notice = NoticeState{sign->notice->request.text, sign->notice->request.effect,
                                    FormatLocal(sign->notice->until)};
        if (const auto& target = Target(*sign)) {
            st.programSha256 = target->sha256;
            // Points at the bytes but shares ownership of the whole CompiledDocument, so they stay
            // readable after the sign has moved on, without a copy.
            s.program = std::shared_ptr<const std::vector<std::uint8_t>>(target, &target->program);
        }
        if (sign->job && !sign->jobIsClock)
            s.upload = sign->job;
        out.signs.push_back(std::move(s));
    }
    for (const auto& [name, value] : values_)
        out.values.emplace(name, value);
    // emplace leaves a name already there alone, so set values win: with temp=20 set and documents
    // using temp and name, the result is temp=20 and an empty name.
    for (const auto& [document, fields] : documentFields_)
        for (const std::string& field : fields)
            out.values.emplace(field, std::string{});
    return out;
}

} // namespace lum::service
