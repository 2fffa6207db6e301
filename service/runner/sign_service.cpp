#include "service/runner/sign_service.h"

#include "editor/link/port_problem.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace lum::service {

std::chrono::seconds RetryWait(int failures) {
    std::chrono::seconds wait = kFirstRetry;
    for (int i = 1; i < failures && wait < kLongestRetry; ++i)
        wait *= 2;
    return std::min(wait, kLongestRetry);
}

namespace {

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
    if (o.timedOutWrites > 0)
        return "the line held the data (" + std::to_string(o.timedOutWrites) + " writes timed out)";
    return {};
}

} // namespace

SignService::SignService(ServiceSetup setup) : setup_(std::move(setup)) {}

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

bool SignService::ReadSchedule(bool first) {
    std::unique_ptr<ScheduleView> schedule;
    try {
        schedule = setup_.load(setup_.scheduleFile);
    } catch (const std::exception& e) {
        Log(first ? std::string(e.what())
                  : std::string(e.what()) + "; the schedule read before keeps running");
        return false;
    }
    if (!first)
        Log("read " + setup_.scheduleFile.string() + " again");
    schedule_ = std::move(schedule);

    // Signs keep what they know across a reload; those no longer named stop.
    std::vector<std::unique_ptr<Sign>> signs;
    for (const ScheduledSign& s : schedule_->Signs()) {
        auto old = std::find_if(signs_.begin(), signs_.end(),
                                [&](const auto& o) { return o && o->name == s.name; });
        std::unique_ptr<Sign> sign;
        if (old != signs_.end()) {
            sign = std::move(*old);
        } else {
            sign = std::make_unique<Sign>();
            sign->name = s.name;
            sign->clockDue = setup_.clock->Now();
            if (const auto record = setup_.state->Find(s.name))
                sign->heldSha256 = record->programSha256;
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
            gone->job->Cancel();
            gone->job->Wait();
            Log(gone->name + ": no longer in the schedule: transfer stopped");
        }
    signs_ = std::move(signs);
    // Documents may have changed on the disk as well.
    compiled_.clear();
    ReadValues();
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
    const document::FieldValues before = values_;
    ReadValues();
    std::set<std::string> changed;
    for (const auto& [name, value] : before) {
        const auto now = values_.find(name);
        if (now == values_.end() || now->second != value)
            changed.insert(name);
    }
    for (const auto& [name, value] : values_)
        if (!before.contains(name))
            changed.insert(name);
    if (changed.empty())
        return;
    // Only documents that use a changed field are compiled again: the others
    // would make the programs the signs have.
    std::erase_if(compiled_, [&](const auto& entry) {
        const std::set<std::string>& fields = entry.second->fields;
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return changed.contains(f); });
    });
    retarget_ = true;
}

std::filesystem::path SignService::ValuesFile() const {
    if (!schedule_)
        return {};
    return schedule_->ValuesFile();
}

std::shared_ptr<const CompiledDocument>
SignService::Compiled(const std::filesystem::path& document) {
    auto& entry = compiled_[document];
    if (!entry)
        entry = std::make_shared<const CompiledDocument>(
            CompileDocument(document, values_, setup_.calibration));
    return entry;
}

void SignService::Retarget(TimePoint now) {
    for (auto& sign : signs_) {
        sign->document = schedule_->DocumentAt(sign->name, now);
        sign->target.reset();
        if (sign->document.empty())
            continue;
        auto compiled = Compiled(sign->document);
        if (!compiled->error.empty()) {
            if (sign->reportedError != compiled->error)
                Log(sign->name + ": " + compiled->error + "; the sign keeps what it holds");
            sign->reportedError = compiled->error;
            continue;
        }
        sign->reportedError.clear();
        sign->target = std::move(compiled);
    }
    nextChange_ = schedule_->NextChange(now);
    retarget_ = false;
}

void SignService::Fail(Sign& sign, const std::string& why, TimePoint now) {
    ++sign.failures;
    const std::chrono::seconds wait = RetryWait(sign.failures);
    sign.retryAt = now + wait;
    Log(sign.name + ": failed: " + why + "; next attempt in " + Seconds(wait));
    setup_.state->Failed(sign.name, sign.port, why, FormatLocal(now));
}

void SignService::Collect(Sign& sign, TimePoint now) {
    const link::TransferOutcome outcome = sign.job->Wait();
    sign.job.reset();
    if (outcome.unexpectedInput > 0)
        Log(sign.name + ": warning: " +
            link::DescribeUnexpectedInputEnglish(sign.port, outcome.unexpectedInput));
    const std::string why = Failure(sign.port, outcome, !sign.jobIsClock);
    if (!why.empty() && !sign.jobIsClock && outcome.sent > 0) {
        // The sign took part of a program: what it holds now is known to
        // no one, so the next program is sent whatever it is.
        sign.heldSha256.clear();
        setup_.state->Interrupted(sign.name, sign.port, FormatLocal(now));
    }
    if (outcome.end == link::TransferOutcome::End::Cancelled) {
        Log(sign.name + ": " + why);
        return;
    }
    if (!why.empty()) {
        Fail(sign, why, now);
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
    sign.heldSha256 = sign.jobProgram->sha256;
    Log(sign.name + ": received " + sign.jobDocument.filename().string() + " (" +
        std::to_string(sign.jobProgram->program.size()) + " bytes)");
    setup_.state->Received(sign.name, sign.port, sign.jobDocument.string(), sign.jobProgram->sha256,
                           static_cast<std::int64_t>(sign.jobProgram->program.size()),
                           FormatLocal(now));
    sign.jobProgram.reset();
}

// A day's clock setting keeps away from the moments the schedule changes
// programs, when signs are busy receiving.
TimePoint SignService::QuietMoment(TimePoint due) const {
    if (!schedule_)
        return due;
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
    sign.jobDocument = sign.document;
    sign.jobProgram = sign.target;
    Log(sign.name + ": sending " + sign.document.filename().string() + " (" +
        std::to_string(sign.target->program.size()) + " bytes) to " + sign.port +
        (sign.failures > 0 ? ", attempt " + std::to_string(sign.failures + 1) : ""));
    const SignLink& link = setup_.link;
    sign.job = std::make_unique<link::TransferJob>(
        [&link, port = sign.port, program = sign.target](link::TransferMonitor& monitor) {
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
    sign.job = std::make_unique<link::TransferJob>(
        [&link, clock, port = sign.port](link::TransferMonitor& monitor) {
            const link::ClockTransfer t = link.sendClock(
                port, [clock] { return LocalTimeOf(clock->Now()); }, monitor);
            return link::TransferJob::Result{t.result, t.sent};
        },
        setup_.wake);
}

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
        if (sign->job)
            continue;
        const bool wantsProgram = sign->target && sign->target->sha256 != sign->heldSha256;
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

bool SignService::Transferring() const {
    return std::any_of(signs_.begin(), signs_.end(),
                       [](const auto& s) { return s->job && !s->job->Finished(); });
}

bool SignService::Busy() const {
    return std::any_of(signs_.begin(), signs_.end(),
                       [](const auto& s) { return s->job != nullptr; });
}

} // namespace lum::service
