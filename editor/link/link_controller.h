#pragma once

#include "editor/link/clock_record.h"
#include "editor/link/transfer_job.h"
#include "editor/serial/comm.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The link window's state and commands, without the window: the port list,
// the port indicator, the two transfers on their own thread, the check
// before an upload and every message the window shows.
namespace lum::link {

// What the window asks or tells the user. The window shows message boxes;
// tests answer without any.
class LinkPrompts {
public:
    virtual ~LinkPrompts() = default;
    // Error icon, the caption "Ошибка - " and the window's caption.
    virtual void ShowError(const std::string& text) = 0;
    // Warning icon, OK.
    virtual void ShowWarning(const std::string& text) = 0;
    // Yes and No; No is the default answer.
    virtual bool AskYesNo(const std::string& text) = 0;
};

class LinkController {
public:
    // `runCheck` runs the editor's check to its end and says whether it
    // succeeded. `wakeUp` is called on the transfer's thread when a transfer
    // ends: the window then calls Poll() on its own thread.
    LinkController(std::function<bool()> runCheck, std::filesystem::path dataFolder,
                   LinkPrompts& prompts, std::function<void()> wakeUp = {});
    // Stops a running transfer and closes the port.
    ~LinkController();
    LinkController(const LinkController&) = delete;
    LinkController& operator=(const LinkController&) = delete;

    // Says whether the editor's check runs now. The check rewrites
    // cmpres8.dat in batches inside the window's own loop, so while it runs
    // no upload starts: the user is told to wait for its end.
    void SetCheckRunning(std::function<bool()> running) { checkRunning_ = std::move(running); }

    // Creation: port closed, buttons enabled, the port list read (`found`,
    // the system's ports; none gives a list of likely ones), the date and
    // time fields set to `now`.
    void FormCreate(std::vector<std::string> found, const ClockTime& now);

    // The port list and the chosen port. The user may type a path or a
    // network address (socket://HOST:PORT, rfc2217://HOST:PORT); a typed
    // port joins the list once a transfer to it has gone through.
    const std::vector<std::string>& Ports() const { return ports_; }
    const std::string& Port() const { return port_; }
    // A change of the chosen port closes the port, as "Стоп" does.
    void ComboBox1Change(const std::string& port);

    void CloseCommButtonClick();
    void btnUploadClick();
    void btnSetupTimeClick();

    // How a network port is reached: tests put their own name lookup and
    // lower limits here.
    void SetNetOptions(serial::NetOptions options) { comm_.SetNetOptions(std::move(options)); }

    bool CheckBeforeUpload() const { return checkBeforeUpload_; }
    void SetCheckBeforeUpload(bool on) { checkBeforeUpload_ = on; }
    bool SystemClock() const { return systemClock_; }
    void CheckBox1Click(bool systemClock) { systemClock_ = systemClock; }
    // The date and time fields are the user's only without the system clock.
    bool ClockFieldsEnabled() const { return !systemClock_; }
    // The fields' date (year, month, day) and time (hour, minute, second).
    const ClockTime& ClockFields() const { return fields_; }
    void SetClockFields(const ClockTime& value) { fields_ = value; }

    // Follows a running transfer: progress and stall in the status text, and
    // at its end the port closed, the buttons enabled and what went wrong
    // told. Called by the window's timer and after wakeUp.
    void Poll();
    bool TransferRunning() const { return job_ != nullptr; }
    // When a transfer runs, asks whether to stop it; Yes stops it and waits
    // for it. False: the user wants it to go on.
    bool ConfirmClose();
    // The two halves of ConfirmClose, for a window that has more questions
    // to ask before closing is certain: AskToClose only asks (true when
    // nothing runs or the user agrees), StopForClose stops the transfer and
    // waits for it.
    bool AskToClose();
    void StopForClose();

    bool ButtonsEnabled() const { return buttonsEnabled_; }
    // The port choice is fixed while a transfer uses the port.
    bool PortChoiceEnabled() const { return job_ == nullptr; }
    bool PortOpen() const;
    const std::string& StatusText() const { return status_; }
    // The status in full words, for the status bar's tool tip.
    const std::string& StatusDetail() const { return detail_; }

    // How often the window should Poll while a transfer runs: a few times a
    // second, so that showing progress never slows the line.
    static constexpr std::chrono::milliseconds kPollInterval{200};

private:
    enum class Kind { Program, Clock };
    void Start(Kind kind, TransferJob::Work work);
    // Forgets the status of the transfer before, as a new command starts.
    void ClearResult();
    void Finish(bool quiet);
    // Tells how a failed transfer ended; after an upload whose connection
    // dropped, offers to send it again.
    void TellFailure(const TransferOutcome& outcome);
    void RememberPort(const std::string& port);
    // True, after telling the user, while the editor's check runs.
    bool RefusedDuringCheck();

    std::function<bool()> runCheck_;
    std::function<bool()> checkRunning_;
    std::filesystem::path dataFolder_;
    LinkPrompts& prompts_;
    std::function<void()> wakeUp_;

    // Comm1. Who owns it when: while a transfer runs (`job_` set), its
    // thread alone uses the port; the window's thread touches it only when
    // no job is there, or after the job has ended (`Finish` waits for it).
    serial::TComm comm_;
    std::vector<std::string> ports_;
    std::string port_;
    bool checkBeforeUpload_ = true;
    bool systemClock_ = true;
    ClockTime fields_;
    bool buttonsEnabled_ = true;
    bool checking_ = false; // the check before an upload runs
    std::string status_;
    std::string detail_;

    std::unique_ptr<TransferJob> job_;
    Kind kind_ = Kind::Program;
    TransferJob::Work work_; // what the job runs, to run it again
    std::string jobPort_;
};

} // namespace lum::link
