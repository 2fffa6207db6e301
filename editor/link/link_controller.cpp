#include "editor/link/link_controller.h"

#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "editor/link/port_list.h"
#include "editor/link/port_problem.h"
#include "editor/link/program_file.h"

#include <algorithm>

namespace lum::link {

LinkController::LinkController(std::function<bool()> runCheck, std::filesystem::path dataFolder,
                               LinkPrompts& prompts, std::function<void()> wakeUp)
    : runCheck_(std::move(runCheck)), dataFolder_(std::move(dataFolder)), prompts_(prompts),
      wakeUp_(std::move(wakeUp)) {}

LinkController::~LinkController() {
    if (job_) {
        job_->Cancel();
        job_->Wait();
        job_.reset();
    }
    try {
        CloseLink(comm_);
    } catch (const std::exception&) {
        // The program is ending: the port is released by the component anyway.
    }
}

void LinkController::FormCreate(std::vector<std::string> found, const ClockTime& now) {
    CloseCommButtonClick();
    ports_ = PortChoices(found);
    port_ = ports_.empty() ? std::string() : ports_.front();
    fields_ = now;
}

void LinkController::ComboBox1Change(const std::string& port) {
    if (job_)
        return;
    port_ = port;
    CloseCommButtonClick();
}

bool LinkController::PortOpen() const {
    if (job_)
        return job_->Monitor().Look().portOpen;
    return comm_.Active();
}

void LinkController::CloseCommButtonClick() {
    if (job_) {
        // The transfer stops before its next byte and closes the port; Poll
        // sees its end.
        job_->Cancel();
        status_ = texts::Shown(texts::kStopping);
        return;
    }
    buttonsEnabled_ = true;
    try {
        CloseLink(comm_);
    } catch (const std::exception&) {
        prompts_.ShowError(DescribePortErrorRussian(comm_.DeviceName(), std::current_exception()));
    }
}

bool LinkController::RefusedDuringCheck() {
    if (!checkRunning_ || !checkRunning_())
        return false;
    prompts_.ShowWarning(texts::Shown(texts::kWaitForCheck));
    return true;
}

void LinkController::btnUploadClick() {
    if (job_ || !buttonsEnabled_ || checking_ || RefusedDuringCheck())
        return;
    ClearResult();
    if (checkBeforeUpload_ && runCheck_) {
        // The check keeps the window's events flowing: a second click meanwhile
        // must not start a second check or a second upload.
        checking_ = true;
        bool succeeded = false;
        try {
            succeeded = runCheck_();
        } catch (...) {
            checking_ = false;
            throw;
        }
        checking_ = false;
        if (!succeeded && !prompts_.AskYesNo(texts::Shown(texts::kSendAnyway)))
            return;
    }
    const std::filesystem::path path = dataFolder_ / "cmpres8.dat";
    ProgramFile file = ReadProgramFile(path);
    switch (file.status) {
    case ProgramFile::Status::Missing:
        prompts_.ShowError(texts::Shown(texts::kNoProgram));
        return;
    case ProgramFile::Status::TooLarge:
        prompts_.ShowError(texts::Shown(texts::kProgramTooLarge));
        return;
    case ProgramFile::Status::NotAFile:
    case ProgramFile::Status::Failed:
        prompts_.ShowError(texts::UnreadableProgram(path.string(), file));
        return;
    case ProgramFile::Status::Read:
        break;
    }
    if (file.bytes.empty())
        return;
    const std::string port = port_;
    Start(Kind::Program, [this, port, image = std::move(file.bytes)](TransferMonitor& monitor) {
        return TransferJob::Result{SendProgram(comm_, port, image, &monitor), {}};
    });
}

void LinkController::btnSetupTimeClick() {
    // The clock record is made here, not read from the check's files: a
    // running check does not concern it.
    if (job_ || !buttonsEnabled_ || checking_)
        return;
    ClearResult();
    ClockSource source;
    if (!systemClock_)
        source.fixed = fields_;
    const std::string port = port_;
    Start(Kind::Clock, [this, port, source](TransferMonitor& monitor) {
        const ClockTransfer t = SendClock(comm_, port, source, &monitor);
        return TransferJob::Result{t.result, t.sent};
    });
}

void LinkController::ClearResult() {
    // The result of the transfer before belongs to it: whatever this command
    // ends in (a refusal, a question answered No), it must not stand as its own.
    status_.clear();
    detail_.clear();
}

void LinkController::Start(Kind kind, TransferJob::Work work) {
    buttonsEnabled_ = false;
    kind_ = kind;
    jobPort_ = port_;
    work_ = std::move(work);
    status_ = texts::Progress({});
    detail_ = texts::ProgressInFull({});
    job_ = std::make_unique<TransferJob>(work_, wakeUp_);
}

void LinkController::Poll() {
    if (!job_)
        return;
    if (!job_->Finished()) {
        if (!job_->Monitor().CancelWasRequested()) {
            const TransferSnapshot s = job_->Monitor().Look();
            status_ = texts::Progress(s);
            detail_ = texts::ProgressInFull(s);
        }
        return;
    }
    Finish(false);
}

void LinkController::Finish(bool quiet) {
    const TransferOutcome outcome = job_->Wait();
    job_.reset();
    detail_ = texts::SentOf(outcome.sent, outcome.total);
    switch (outcome.end) {
    case TransferOutcome::End::Completed:
        status_ = texts::Shown(kind_ == Kind::Program ? texts::kUploadDone : texts::kClockDone);
        // The fields show what was sent.
        if (kind_ == Kind::Clock && systemClock_ && outcome.clockSent)
            fields_ = *outcome.clockSent;
        RememberPort(jobPort_);
        CloseCommButtonClick();
        break;
    case TransferOutcome::End::Cancelled:
        status_ = texts::Shown(texts::kStopped);
        CloseCommButtonClick();
        break;
    case TransferOutcome::End::Failed:
        // The buttons stay disabled after a failure until "Стоп" or another
        // port closes the port (a failed write leaves it open); the indicator
        // shows its real state meanwhile.
        status_ = texts::Shown(texts::kFailed);
        if (!quiet)
            TellFailure(outcome);
        return;
    }
    if (outcome.unexpectedInput > 0 && !quiet)
        prompts_.ShowWarning(DescribeUnexpectedInputRussian(jobPort_, outcome.unexpectedInput));
    if (outcome.timedOutWrites > 0 && !quiet)
        prompts_.ShowWarning(texts::TimedOutWrites(outcome.timedOutWrites, kind_ == Kind::Program,
                                                   outcome.end == TransferOutcome::End::Cancelled));
}

void LinkController::TellFailure(const TransferOutcome& outcome) {
    const std::string message = DescribePortErrorRussian(
        jobPort_, outcome.error,
        TransferReach{outcome.sent, outcome.total, kind_ == Kind::Program});
    if (kind_ == Kind::Program && outcome.sent > 0 && ConnectionDropped(outcome.error)) {
        if (prompts_.AskYesNo(message + "\n\n" + texts::Shown(texts::kSendAgain))) {
            // The same program to the same port, as it was read for the
            // transfer that dropped.
            CloseCommButtonClick();
            if (!comm_.Active())
                Start(Kind::Program, work_);
        }
        return;
    }
    if (ServerStoppedTaking(outcome.error))
        prompts_.ShowWarning(message);
    else
        prompts_.ShowError(message);
}

void LinkController::RememberPort(const std::string& port) {
    if (std::find(ports_.begin(), ports_.end(), port) == ports_.end())
        ports_.push_back(port);
}

bool LinkController::ConfirmClose() {
    if (!AskToClose())
        return false;
    StopForClose();
    return true;
}

bool LinkController::AskToClose() {
    return !job_ || prompts_.AskYesNo(texts::Shown(texts::kStopAndClose));
}

void LinkController::StopForClose() {
    if (!job_)
        return;
    job_->Cancel();
    Finish(true);
    try {
        CloseLink(comm_);
    } catch (const std::exception&) {
        // Closing anyway: the component releases the port on destruction.
    }
}

} // namespace lum::link
