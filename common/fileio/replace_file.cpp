#include "common/fileio/replace_file.h"

#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::fileio {
namespace {

[[noreturn]] void fail(int error, const char* step) {
    throw std::system_error(error, std::generic_category(), step);
}

// Room kept in a temporary file's name for "." before and ".tmp-PID-N"
// after the target's name, each number at most 10 digits.
constexpr std::size_t kTempNameExtra = 1 + 5 + 10 + 1 + 10;

// The start of the names of the temporary files of `target`: the target's
// name cut, at a character's boundary, to what leaves room for the rest, so
// a file whose name is as long as names may be still gets one.
std::string tempPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    if (name.size() > NAME_MAX - kTempNameExtra) {
        std::size_t cut = NAME_MAX - kTempNameExtra;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + ".tmp-";
}

// Removes the temporary files of `prefix` in `folder` whose writer is gone
// (killed in the middle of a replacement): a writer that still runs is
// left to finish. Best effort: what cannot be removed stays.
void removeLeftovers(const std::filesystem::path& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash > 10 || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string_view::npos ||
            rest.find('-', dash + 1) != std::string_view::npos)
            continue;
        const long pid = std::stol(std::string(rest.substr(0, dash)));
        if (pid <= 0 || pid > INT_MAX || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::filesystem::path leftover = folder / name;
        struct stat st {};
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

// Flushes the folder's own entries to disk: a rename lives in the folder, so
// until the folder is written a power cut may bring the old file back (or
// none), though the new one was flushed. File systems that cannot flush a
// folder say so (EINVAL, ENOTSUP), and a folder the user may write to but
// not read cannot be opened: there is nothing more to do then.
void syncFolder(const std::filesystem::path& folder) {
    const posix::FileDescriptor fd =
        posix::Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!fd)
        return;
    const int r = ::fsync(fd.get());
    const int error = errno;
    if (r != 0 && error != EINVAL && error != ENOTSUP && error != EOPNOTSUPP)
        fail(error, "cannot flush the folder to disk");
}

// Closes and removes the temporary file unless it was renamed into place.
class TempFile {
public:
    TempFile(const std::filesystem::path& target, const std::string& prefix) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; !fd_; ++attempt) {
            path_ = target.parent_path() /
                    (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            // 0666 lets the umask decide, as for any new file of the user.
            fd_ = posix::Open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (!fd_ && (errno != EEXIST || attempt > 100))
                fail(errno, "cannot create a temporary file beside it");
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        fd_.reset();
        if (!renamed_)
            ::unlink(path_.c_str());
    }

    int fd() const { return fd_.get(); }
    void close() {
        if (const int error = fd_.close(); error != 0)
            fail(error, "write failed");
    }
    void renameOver(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            fail(errno, "cannot replace the file");
        renamed_ = true;
    }

private:
    std::filesystem::path path_;
    posix::FileDescriptor fd_;
    bool renamed_ = false;
};

void writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const auto n = posix::Write(fd, data.data() + done, data.size() - done);
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC, "write failed");
        done += static_cast<std::size_t>(n);
    }
}

// While it lives, a reader of a FIFO that goes away makes a write fail with
// EPIPE instead of ending the whole program (an editor with unsaved work)
// with SIGPIPE. The signal such a write raised is taken back; one that was
// pending before is left pending.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        if (!wasPending_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            ::sigtimedwait(&pipe_, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

bool writtenInto(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode);
}

// Opens the FIFO or character device that stands at `path` for writing into.
std::unique_ptr<posix::FileDescriptor> openInto(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO that nobody reads fails at once (ENXIO) instead of
    // holding the program until someone does.
    auto fd = std::make_unique<posix::FileDescriptor>(
        posix::Open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!*fd)
        fail(errno, errno == ENXIO ? "no program reads from it" : "cannot open");
    struct stat st {};
    if (::fstat(fd->get(), &st) != 0)
        fail(errno, "cannot open");
    if (!writtenInto(st.st_mode))
        fail(EINVAL, "it changed while it was opened");
    const int flags = ::fcntl(fd->get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd->get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail(errno, "cannot open");
    return fd;
}

// The file a replacement renames over: the path itself, or with links
// followed, the file the last link names (which need not exist yet).
struct Target {
    std::filesystem::path path;
    std::optional<struct stat> st; // none for a file still to be made
};

Target findTarget(const std::filesystem::path& path, bool followLinks) {
    std::filesystem::path at = path;
    // As many links in a row as the system itself follows.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return {at, std::nullopt};
            fail(errno, "cannot look at it");
        }
        if (!S_ISLNK(st.st_mode))
            return {at, st};
        if (!followLinks)
            fail(ELOOP, "is a symbolic link (never written through)");
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec)
            fail(ec.value(), "cannot follow the link");
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    fail(ELOOP, "cannot follow the link");
}

} // namespace

struct FileReplacement::Temp : TempFile {
    using TempFile::TempFile;
};

FileReplacement::FileReplacement(const std::filesystem::path& path, ReplaceOptions options) {
    if (options.followLinks) {
        // Through the links, as the system sees them: also the links of
        // /proc (`/dev/stdout`) that name no path.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && writtenInto(st.st_mode)) {
            direct_ = openInto(path);
            return;
        }
    }
    const Target target = findTarget(path, options.followLinks);
    if (target.st) {
        const mode_t mode = target.st->st_mode;
        if (writtenInto(mode)) {
            direct_ = openInto(target.path);
            return;
        }
        if (S_ISDIR(mode))
            fail(EISDIR, "cannot replace a folder");
        if (!S_ISREG(mode))
            fail(EINVAL, "cannot replace a socket or a block device");
        // Root may write anything; a file without any write permission is
        // read-only all the same.
        if ((mode & 0222) == 0 ||
            (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES))
            throw ReadOnlyFileError(EACCES, std::generic_category(), "the file is read-only");
    }
    target_ = target.path;
    prefix_ = tempPrefix(target_);
    temp_ = std::make_unique<Temp>(target_, prefix_);
    if (target.st && ::fchmod(temp_->fd(), target.st->st_mode & 07777) != 0)
        fail(errno, "cannot keep the file's permissions");
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(std::string_view data) {
    if (direct_) {
        const PipeSignalHeld held;
        writeAll(direct_->get(), data);
    } else {
        writeAll(temp_->fd(), data);
    }
}

void FileReplacement::commit() {
    if (direct_) {
        if (const int error = direct_->close(); error != 0)
            fail(error, "write failed");
        return;
    }
    if (::fsync(temp_->fd()) != 0)
        fail(errno, "write failed");
    temp_->close();
    temp_->renameOver(target_);
    syncFolder(target_.parent_path());
    removeLeftovers(target_.parent_path(), prefix_);
}

void replaceFile(const std::filesystem::path& path, std::string_view data, ReplaceOptions options) {
    FileReplacement replacement(path, options);
    replacement.write(data);
    replacement.commit();
}

} // namespace lum::fileio
