#include "common/posix/system_calls.h"
#include "editor/recovery/recovery_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lum::recovery {

namespace {

constexpr mode_t kUserOnly = 0600;

// A lock on the open file: flock, so it goes with the last descriptor, which
// the system closes when the process ends however it ends.
bool lockNow(int fd) {
    return posix::Flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Whether `fd` is still the file named `file`: another process may have
// removed (and someone remade) the name between our open and our lock.
bool stillNamed(int fd, const std::filesystem::path& file) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::optional<HeldLock> HeldLock::create(const std::filesystem::path& file) {
    // Locked under a name of its own first, then linked under the real one:
    // link() never replaces an existing file, and the lock is in place from
    // the moment the real name exists.
    std::random_device random;
    const std::filesystem::path draft =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(random()));
    posix::FileDescriptor fd =
        posix::Open(draft.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kUserOnly);
    if (!fd)
        return std::nullopt;
    const bool linked = lockNow(fd.get()) && ::link(draft.c_str(), file.c_str()) == 0;
    // errno says why it failed (EEXIST: the name is taken), whatever the
    // tidying up below does to it.
    const int error = errno;
    ::unlink(draft.c_str());
    if (!linked) {
        fd.reset();
        errno = error;
        return std::nullopt;
    }
    return HeldLock(std::move(fd), file);
}

std::optional<HeldLock> HeldLock::take(const std::filesystem::path& file) {
    posix::FileDescriptor fd =
        posix::Open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (!fd)
        return errno == ENOENT ? create(file) : std::nullopt;
    if (!lockNow(fd.get()) || !stillNamed(fd.get(), file))
        return std::nullopt;
    return HeldLock(std::move(fd), file);
}

void HeldLock::removeFile() {
    ::unlink(file_.c_str());
}

} // namespace lum::recovery
