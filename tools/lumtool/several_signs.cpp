/*
 * Sends to several signs at once, one transfer job per port, while the calling thread shows the
 * progress on stderr. The jobs do the work on their own threads; the caller wakes at intervals,
 * passes on a stop request, redraws, and leaves the loop once all jobs have finished. It then
 * collects each outcome in the order of the ports and prints one summary. Failure decides what
 * counts as received, both for the progress lines and for the final count.
 */
#include "tools/lumtool/several_signs.h"

#include "editor/link/port_problem.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/stop_signals.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lum::tool {

namespace {

using namespace std::chrono_literals;

constexpr auto kRedrawInterval = 200ms;

// lastTenth is the last tenth of the way reported, used only when stderr is not a terminal.
struct Sign {
    std::string port;
    std::unique_ptr<link::TransferJob> job;
    std::size_t lastTenth = 0;
};

// Why a sign did not receive it, or empty when it did.
std::string Failure(const std::string& port, const link::TransferOutcome& o, bool program) {
    using End = link::TransferOutcome::End;
    std::string why;
    if (o.end == End::Failed) {
        why = link::DescribePortErrorEnglish(port, o.error,
                                             link::TransferReach{o.sent, o.total, program});
        // A local port's message names the port already.
        return why.rfind(port, 0) == 0 ? why : port + ": " + why;
    }
    // A cancelled transfer counts as a failure even if nothing was sent, as the sign did not get
    // the whole of it.
    if (o.end == End::Cancelled)
        return port + ": stopped after " + std::to_string(o.sent) + " of " +
               std::to_string(o.total) + " bytes";
    // A transfer that ran to its end still counts as failed if writes timed out on the way.
    if (o.timedOutWrites > 0)
        return port + ": the line held the data (" + std::to_string(o.timedOutWrites) +
               " writes timed out)";
    return {};
}

std::string Line(const std::string& command, bool program, Sign& sign) {
    std::string line = sign.port + ": " + command + ": ";
    if (sign.job->Finished()) {
        // The thread has ended: waiting for it returns at once.
        const link::TransferOutcome o = sign.job->Wait();
        const std::string failure = Failure(sign.port, o, program);
        if (!failure.empty()) {
            // The line already starts with the port, so the same prefix is taken off the failure
            // text to avoid naming it twice.
            const std::string prefix = sign.port + ": ";
            return line + "failed: " +
                   (failure.rfind(prefix, 0) == 0 ? failure.substr(prefix.size()) : failure);
        }
        return line + "done, " + std::to_string(o.sent) + " bytes sent";
    }
    const link::TransferSnapshot s = sign.job->Monitor().Look();
    // No total is known yet, so there is no progress to give.
    if (s.total == 0)
        return line + "connecting";
    line += std::to_string(s.sent) + " of " + std::to_string(s.total) + " bytes sent";
    if (s.stalled)
        line += ", the line takes no bytes";
    else if (s.timeLeft)
        line += ", " + std::to_string(s.timeLeft->count()) + " s left";
    if (s.timedOutWrites > 0)
        line += " (" + std::to_string(s.timedOutWrites) + " writes timed out)";
    return line;
}

// A line cut to the terminal's width: a line that wrapped would take two
// rows, and redrawing the block in place would climb too few.
std::string FitToTerminal(std::string line) {
    winsize size{};
    // On a terminal 80 columns wide, a line of 80 or more is cut to 79, which keeps the last
    // column free. If the width cannot be read, the line stays whole.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 &&
        line.size() >= size.ws_col)
        line.resize(size.ws_col - 1u);
    return line;
}

} // namespace

int SendToSigns(const std::string& command, const std::string& thing, bool program,
                const std::vector<std::string>& ports, const SignWork& work, const SignDone& done) {
    const StopSignals stopSignals;
    const bool terminal = isatty(STDERR_FILENO) != 0;
    // The mutex and the condition variable are declared before signs because the jobs' callbacks
    // use them; they have to outlive the jobs.
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<Sign> signs;
    for (const std::string& port : ports) {
        Sign& sign = signs.emplace_back();
        sign.port = port;
        // The port is captured by value, since the loop variable's reference must not be relied on
        // from another thread. work is captured by reference and stays valid because this function
        // waits for every job.
        sign.job = std::make_unique<link::TransferJob>(
            [&work, port](link::TransferMonitor& monitor) {
                // The port belongs to this thread from opening to closing.
                serial::TComm comm;
                return work(comm, port, monitor);
            },
            [&] {
                std::lock_guard lock(mutex);
                ended.notify_all();
            });
    }

    bool drawn = false;
    auto draw = [&] {
        if (terminal) {
            // The block of lines is redrawn in place.
            if (drawn)
                std::cerr << "\033[" << signs.size() << "A";
            for (Sign& sign : signs)
                std::cerr << "\r" << FitToTerminal(Line(command, program, sign)) << "\033[K\n";
            drawn = true;
        } else {
            // Into a file or pipe: a line per sign at every tenth of its way.
            for (Sign& sign : signs) {
                const link::TransferSnapshot s = sign.job->Monitor().Look();
                // 450 of 1000 bytes give 4. A total of 0 is caught first, as it would divide by
                // zero. A jump over several tenths prints one line.
                const std::size_t tenth = s.total == 0 ? 0 : s.sent * 10 / s.total;
                if (tenth != sign.lastTenth) {
                    sign.lastTenth = tenth;
                    std::cerr << Line(command, program, sign) << "\n";
                }
            }
        }
        std::cerr.flush();
    };
    auto allFinished = [&] {
        for (const Sign& sign : signs)
            if (!sign.job->Finished())
                return false;
        return true;
    };
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // Returns early only when all jobs have finished; otherwise it waits out the interval,
            // so a missed notice delays the end by 200 ms at most.
            ended.wait_for(lock, kRedrawInterval, allFinished);
        }
        // Cancelling does not leave the loop: it goes on until the jobs have really ended, so
        // their outcomes can be collected.
        if (StopSignals::Requested())
            for (Sign& sign : signs)
                sign.job->Cancel();
        const bool finished = allFinished();
        // A terminal gets a last drawing with the final state of each sign. A file or pipe goes
        // straight to the summary.
        if (terminal || !finished)
            draw();
        if (finished)
            break;
    }

    std::size_t received = 0;
    std::string failures;
    std::string warnings;
    for (Sign& sign : signs) {
        // On a terminal, Line has already waited for this job, so Wait has to give its outcome
        // more than once.
        const link::TransferOutcome outcome = sign.job->Wait();
        if (outcome.unexpectedInput > 0)
            warnings += "lumtool " + command + ": warning: " +
                        link::DescribeUnexpectedInputEnglish(sign.port, outcome.unexpectedInput) +
                        "\n";
        const std::string failure = Failure(sign.port, outcome, program);
        if (failure.empty()) {
            ++received;
            // Called on the caller's thread, one sign after another, and only for signs that
            // received everything; done may be empty.
            if (done)
                done(sign.port, outcome);
        } else {
            failures += "; " + failure;
        }
    }
    std::cerr << "lumtool " << command << ": " << received << " of " << signs.size()
              << " signs received " << thing << failures << "\n"
              << warnings;
    return received == signs.size() ? kExitOk : kExitFailed;
}

} // namespace lum::tool
