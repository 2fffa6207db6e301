/*
 * Merges signals, a timer, wakes from other threads and file events into one blocking poll, and
 * turns what woke it into a WaitResult. Wait arms the timer, polls, then reads all four
 * descriptors, so that an event already reported does not wake the next call. Watch sets the
 * folders and files that Wait matches file events against. A wake or an expired timer leaves the
 * result empty: the caller just takes another turn.
 */
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"
#include "service/runner/service_waiter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <map>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <system_error>

namespace lum::service {

namespace {

posix::FileDescriptor Checked(int fd, const char* what) {
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return posix::FileDescriptor(fd);
}

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

struct ServiceWaiter::Impl {
    sigset_t previousMask{};
    posix::FileDescriptor signals;
    posix::FileDescriptor timer;
    posix::WakePipe wake;
    posix::FileDescriptor notify;
    std::map<int, std::filesystem::path> folders; // watch -> folder
    std::set<std::filesystem::path> files;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        signals.close(); // before the signals go back to their handlers
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    }
};

ServiceWaiter::ServiceWaiter() : impl_(std::make_unique<Impl>()) {
    const sigset_t set = StopSignals();
    // The old mask is saved before the first call that can throw. Impl is complete by then, so its
    // destructor puts the mask back even when this constructor fails.
    pthread_sigmask(SIG_BLOCK, &set, &impl_->previousMask);
    impl_->signals = Checked(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK), "signalfd");
    impl_->timer =
        Checked(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK), "timerfd_create");
    impl_->notify = Checked(inotify_init1(IN_CLOEXEC | IN_NONBLOCK), "inotify_init1");
}

ServiceWaiter::~ServiceWaiter() = default;

void ServiceWaiter::Watch(const std::vector<std::filesystem::path>& files) {
    // Events of a removed watch may still be queued; Wait drops them, as their number is no longer
    // in folders.
    for (const auto& [watch, folder] : impl_->folders)
        inotify_rm_watch(impl_->notify.get(), watch);
    impl_->folders.clear();
    impl_->files.clear();
    for (const std::filesystem::path& file : files) {
        if (file.empty())
            continue;
        const std::filesystem::path full = std::filesystem::absolute(file).lexically_normal();
        impl_->files.insert(full);
        // Two files in one folder get the same watch number, so they share one entry in folders;
        // the set of files tells them apart.
        const int watch =
            inotify_add_watch(impl_->notify.get(), full.parent_path().c_str(),
                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM);
        if (watch >= 0)
            impl_->folders[watch] = full.parent_path();
    }
}

void ServiceWaiter::Wake() {
    impl_->wake.Wake();
}

WaitResult ServiceWaiter::Wait(std::optional<TimePoint> until) {
    itimerspec when{};
    if (until) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(until->time_since_epoch()).count();
        // A moment already past still fires: zero would disarm the timer.
        const long long at = std::max<long long>(ns, 1);
        // The timer takes seconds and the rest apart: 1'500'000'000 ns becomes 1 s and 500'000'000
        // ns.
        when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
    }
    timerfd_settime(impl_->timer.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when,
                    nullptr);

    WaitResult result;
    pollfd fds[4] = {{impl_->signals.get(), POLLIN, 0},
                     {impl_->timer.get(), POLLIN, 0},
                     {impl_->wake.fd(), POLLIN, 0},
                     {impl_->notify.get(), POLLIN, 0}};
    if (posix::Poll(fds, 4, posix::kNoTimeLimit) < 0)
        throw std::system_error(errno, std::generic_category(), "poll");

    // Several signals may be waiting, so they are read until none is left; a reload and a stop can
    // both be set in one result.
    signalfd_siginfo info{};
    while (posix::Read(impl_->signals.get(), &info, sizeof info) ==
           static_cast<std::ptrdiff_t>(sizeof info)) {
        if (info.ssi_signo == SIGHUP)
            result.reload = true;
        else
            result.stop = true;
    }
    std::uint64_t count = 0;
    // The timer's count, or ECANCELED when the computer's clock was set:
    // either way the caller works out its moments again.
    [[maybe_unused]] const std::ptrdiff_t n = posix::Read(impl_->timer.get(), &count, sizeof count);
    impl_->wake.Drain();

    // Room for one event with the longest file name: inotify refuses a read into a buffer too
    // small for the next event.
    alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
    for (;;) {
        const std::ptrdiff_t got = posix::Read(impl_->notify.get(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (std::ptrdiff_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event's length varies with its name, so the step to the next one is the fixed
            // part plus len.
            at += static_cast<std::ptrdiff_t>(sizeof(inotify_event) + e->len);
            const auto folder = impl_->folders.find(e->wd);
            if (folder == impl_->folders.end() || e->len == 0)
                continue;
            const std::filesystem::path file = folder->second / e->name;
            // One save can bring several events for a file, and a folder brings events for files
            // nobody asked about: a watched file is reported once, others not at all.
            if (impl_->files.contains(file) &&
                std::find(result.changed.begin(), result.changed.end(), file) ==
                    result.changed.end())
                result.changed.push_back(file);
        }
    }
    return result;
}

} // namespace lum::service
