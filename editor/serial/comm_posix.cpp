// The serial port on POSIX termios, with the Linux ioctls for queue levels,
// modem lines and line error counters.
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "common/posix/wake_pipe.h"
#include "editor/serial/comm_device.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/termios_setup.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <thread>

namespace lum::serial {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How often the event thread looks at what the system cannot wait for: the
// output queue running empty, modem lines and line error counters.
constexpr std::chrono::milliseconds kLineCheckInterval = 10ms;
// The shortest pause while waiting for the output queue to drain.
constexpr std::chrono::microseconds kMinDrainStep = 100us;

constexpr std::uint32_t kModemEvents = EV_CTS | EV_DSR | EV_RING | EV_RLSD;
constexpr std::uint32_t kLineErrorEvents = EV_BREAK | EV_ERR;

class PosixCommDevice : public CommDevice {
public:
    PosixCommDevice(posix::FileDescriptor port, posix::WakePipe wake)
        : port_(std::move(port)), fd_(port_.get()), wake_(std::move(wake)) {}

    ~PosixCommDevice() override { ioctl(fd_, TIOCNXCL); }

    void CheckCharacterDevice() override {
        struct stat st {};
        if (fstat(fd_, &st) != 0)
            RaiseSystemError("GetFileType");
        if (!S_ISCHR(st.st_mode))
            RaiseSystemError(ENOTTY, "GetFileType");
        // /dev/ptmx makes a new pseudo-terminal at every open: a line with
        // nobody at its far end, not a port.
        unsigned int ptyNumber = 0;
        if (ioctl(fd_, TIOCGPTN, &ptyNumber) == 0)
            RaiseSystemError(ENOTTY, "GetFileType");
        // No second program may open the port while we hold it (root is
        // kept out by the lock taken at open). A character device that is no
        // terminal (/dev/null) passes this test; setting its time-outs then
        // refuses it.
        if (ioctl(fd_, TIOCEXCL) != 0 && errno != ENOTTY)
            RaiseSystemError("GetFileType");
        int lines = 0;
        modemLines_ = ioctl(fd_, TIOCMGET, &lines) == 0;
        lastLines_ = lines;
        serial_icounter_struct counts{};
        lineCounters_ = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
        eventCounts_ = counts;
        errorCounts_ = counts;
    }

    void SetTimeouts() override {
        termios t{};
        if (tcgetattr(fd_, &t) != 0)
            RaiseSystemError("SetCommTimeouts");
        termios_setup::SetReadReturnsAtOnce(t);
        if (tcsetattr(fd_, TCSANOW, &t) != 0)
            RaiseSystemError("SetCommTimeouts");
    }

    void ApplySettings(const LineSettings& settings) override {
        termios t{};
        // A failed read leaves the record empty; writing it reports the fault.
        tcgetattr(fd_, &t);
        if (const int e = termios_setup::ApplyLineSettings(t, settings))
            RaiseSystemError(e, "SetCommState");
        termios_setup::SetReadReturnsAtOnce(t);
        if (tcsetattr(fd_, TCSANOW, &t) != 0)
            RaiseSystemError("SetCommState");
        // tcsetattr succeeds when any part was taken: read back what the
        // driver really set, and refuse a setting it quietly dropped.
        termios actual{};
        if (tcgetattr(fd_, &actual) != 0)
            RaiseSystemError("SetCommState");
        if (!termios_setup::SameLineSettings(t, actual))
            RaiseSystemError(EINVAL, "SetCommState");
        characterTime_.store(std::chrono::ceil<std::chrono::microseconds>(
            CharacterTime(settings, BaudrateValue(settings.baudrate))));
    }

    void SetupQueues(int, int) override {
        // The sizes are advice to the driver, as on every system; termios
        // drivers keep their own buffer sizes.
    }

    std::size_t Write(const void* buffer, std::size_t count,
                      std::chrono::milliseconds timeout) override {
        const auto deadline = Clock::now() + timeout;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            const auto n = posix::Write(fd_, bytes + done, count - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN)
                RaiseSystemError("WriteFile");
            pollfd p{fd_, POLLOUT, 0};
            const int r = posix::Poll(&p, 1, deadline);
            if (r == 0)
                return 0;
            if (r < 0)
                RaiseSystemError("WriteFile");
        }
        NoteOutput();
        return WaitDrained(deadline) ? count : 0;
    }

    std::size_t Read(void* buffer, std::size_t count) override {
        const auto n = posix::Read(fd_, buffer, count);
        if (n >= 0) {
            readTotal_ += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (errno != EAGAIN)
            RaiseSystemError("ReadFile");
        return 0;
    }

    int InQueue() override {
        int n = 0;
        return ioctl(fd_, FIONREAD, &n) == 0 ? n : 0;
    }

    void Purge(bool input, bool output) override {
        if (input)
            tcflush(fd_, TCIFLUSH);
        // Only a queue that holds bytes is discarded: a pseudo-terminal's
        // output purge also throws away what it has already handed to the
        // other side, which would cut the end off every transfer.
        int queued = 0;
        if (output && (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued > 0))
            tcflush(fd_, TCOFLUSH);
        if (input)
            inputPurged_ = true;
    }

    void Escape(TCommSignal signal, bool state) override {
        int r = 0;
        switch (signal) {
        case TCommSignal::csDTR:
        case TCommSignal::csRTS: {
            const int line = signal == TCommSignal::csDTR ? TIOCM_DTR : TIOCM_RTS;
            r = ioctl(fd_, state ? TIOCMBIS : TIOCMBIC, &line);
            // A device without modem control lines (a pseudo-terminal, some
            // adapters) has nothing to drive: that is no error, as sending a
            // break on such a device is none either.
            if (r != 0 && errno == ENOTTY)
                r = 0;
            break;
        }
        case TCommSignal::csBreak:
            r = ioctl(fd_, state ? TIOCSBRK : TIOCCBRK);
            break;
        case TCommSignal::csXonXoff:
            r = tcflow(fd_, state ? TCOON : TCOOFF);
            break;
        }
        if (r != 0)
            RaiseSystemError("EscapeCommFunction");
    }

    std::uint32_t ClearErrors() override {
        if (!lineCounters_)
            return 0;
        serial_icounter_struct now{};
        if (ioctl(fd_, TIOCGICOUNT, &now) != 0)
            return 0;
        std::lock_guard lock(errorMutex_);
        std::uint32_t flags = 0;
        if (now.buf_overrun != errorCounts_.buf_overrun)
            flags |= CE_RXOVER;
        if (now.overrun != errorCounts_.overrun)
            flags |= CE_OVERRUN;
        if (now.parity != errorCounts_.parity)
            flags |= CE_RXPARITY;
        if (now.frame != errorCounts_.frame)
            flags |= CE_FRAME;
        if (now.brk != errorCounts_.brk)
            flags |= CE_BREAK;
        errorCounts_ = now;
        return flags;
    }

    std::uint32_t WaitEvents(std::uint32_t mask) override {
        for (;;) {
            const bool watchRx = (mask & EV_RXCHAR) != 0 && !hungUp_;
            const int expected = ExpectedInput();
            const bool rxByWait = watchRx && expected == 0;
            const bool look = (watchRx && expected > 0) ||
                              ((mask & EV_TXEMPTY) != 0 && txPending_) ||
                              (modemLines_ && (mask & kModemEvents) != 0) ||
                              (lineCounters_ && (mask & kLineErrorEvents) != 0);
            pollfd fds[2] = {{wake_.fd(), POLLIN, 0}, {rxByWait ? fd_ : -1, POLLIN, 0}};
            const int r = posix::Poll(fds, 2, look ? kLineCheckInterval : posix::kNoTimeLimit);
            if (r < 0)
                return 0;
            if (fds[0].revents != 0) {
                wake_.Drain();
                return 0;
            }
            // A line that hung up stays readable forever: stop waiting on it.
            if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                hungUp_ = true;
            const std::uint32_t events = LookAtLine(mask);
            if (events != 0)
                return events;
        }
    }

    void Wake() override { wake_.Wake(); }

private:
    void NoteOutput() {
        if (!txPending_.exchange(true))
            Wake();
    }

    bool WaitDrained(Clock::time_point deadline) {
        for (;;) {
            int queued = 0;
            // A device that cannot tell its output level counts as drained.
            if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0)
                return true;
            const auto now = Clock::now();
            if (now >= deadline)
                return false;
            // Half the time the queue needs on the line: the byte behind the
            // one being shifted out keeps the line busy while we wake up, so
            // per-byte writes never leave it idle.
            const auto step = std::max<std::chrono::microseconds>(
                characterTime_.load() * queued / 2, kMinDrainStep);
            std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
        }
    }

    // The input level the last received-character event left behind, less
    // what has been read since: more than that means new bytes.
    int ExpectedInput() {
        if (inputPurged_.exchange(false)) {
            rxSeen_ = 0;
            readAtSeen_ = readTotal_;
        }
        const std::uint64_t readSince = readTotal_ - readAtSeen_;
        return readSince >= static_cast<std::uint64_t>(rxSeen_)
                   ? 0
                   : rxSeen_ - static_cast<int>(readSince);
    }

    std::uint32_t LookAtLine(std::uint32_t mask) {
        std::uint32_t events = 0;
        if ((mask & EV_RXCHAR) != 0) {
            // The count of bytes read is taken before the queue level: a read
            // in between then counts as made after the level was seen, which
            // at worst gives one event too many, never one too few.
            const std::uint64_t readBefore = readTotal_;
            const int queued = InQueue();
            if (queued > ExpectedInput()) {
                events |= EV_RXCHAR;
                rxSeen_ = queued;
                readAtSeen_ = readBefore;
            }
        }
        if ((mask & EV_TXEMPTY) != 0 && txPending_) {
            int queued = 0;
            if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) {
                txPending_ = false;
                events |= EV_TXEMPTY;
            }
        }
        if (modemLines_ && (mask & kModemEvents) != 0) {
            int lines = 0;
            if (ioctl(fd_, TIOCMGET, &lines) == 0) {
                const int changed = lines ^ lastLines_;
                lastLines_ = lines;
                if (changed & TIOCM_CTS)
                    events |= EV_CTS;
                if (changed & TIOCM_DSR)
                    events |= EV_DSR;
                if (changed & TIOCM_RI)
                    events |= EV_RING;
                if (changed & TIOCM_CD)
                    events |= EV_RLSD;
            }
        }
        if (lineCounters_ && (mask & kLineErrorEvents) != 0) {
            serial_icounter_struct now{};
            if (ioctl(fd_, TIOCGICOUNT, &now) == 0) {
                if (now.brk != eventCounts_.brk)
                    events |= EV_BREAK;
                if (now.frame != eventCounts_.frame || now.overrun != eventCounts_.overrun ||
                    now.parity != eventCounts_.parity ||
                    now.buf_overrun != eventCounts_.buf_overrun)
                    events |= EV_ERR;
                eventCounts_ = now;
            }
        }
        return events & mask;
    }

    const posix::FileDescriptor port_;
    const int fd_; // port_'s, for the many calls that name it
    posix::WakePipe wake_;
    std::atomic<std::chrono::microseconds> characterTime_{std::chrono::microseconds(1)};

    // Shared between the writer and the event thread.
    std::atomic<bool> txPending_{false};
    std::atomic<std::uint64_t> readTotal_{0};
    std::atomic<bool> inputPurged_{false};

    // The event thread's own view of the line.
    bool hungUp_ = false;
    int rxSeen_ = 0;
    std::uint64_t readAtSeen_ = 0;
    bool modemLines_ = false;
    int lastLines_ = 0;
    bool lineCounters_ = false;
    serial_icounter_struct eventCounts_{};

    std::mutex errorMutex_;
    serial_icounter_struct errorCounts_{};
};

} // namespace

std::string SystemErrorText(int code) {
    char buf[256];
    // The GNU strerror_r returns the text, which may or may not be in buf.
    return strerror_r(code, buf, sizeof buf);
}

std::string CommDevicePath(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    return "/dev/" + name;
}

std::unique_ptr<CommDevice> OpenCommDevice(const std::string& path) {
    posix::FileDescriptor port =
        posix::Open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (!port)
        RaiseSystemError("CreateFile");
    // Another program holding the port says "busy", as the system says for
    // an exclusive terminal.
    if (posix::Flock(port.get(), LOCK_EX | LOCK_NB) != 0)
        RaiseSystemError(errno == EWOULDBLOCK ? EBUSY : errno, "CreateFile");
    try {
        return std::make_unique<PosixCommDevice>(std::move(port), posix::WakePipe());
    } catch (const std::system_error& e) {
        RaiseSystemError(e.code().value(), "CreateFile");
    }
}

} // namespace lum::serial
