// The check's output files on POSIX: opened without following links, locked
// with flock, written through the calls that go on after a signal.
#include "common/posix/system_calls.h"
#include "editor/compiler/output_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::compiler {

PosixOutputFile::PosixOutputFile(std::filesystem::path path) : path_(std::move(path)) {
    // The check's outputs are written only into regular files of their own
    // name: a symbolic link planted in a shared folder must not make the
    // check write (perhaps as root) wherever it points, so links are refused
    // (O_NOFOLLOW). O_NONBLOCK keeps the open of a FIFO from waiting for a
    // reader; the kind is then checked before anything is written. Nothing
    // is emptied here: see empty().
    fd_ = posix::Open(path_.c_str(),
                      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (!fd_) {
        const int error = errno;
        if (error == ELOOP)
            throw OutputFileError(path_, "cannot create", "is a symbolic link");
        // A FIFO without a reader (ENXIO), a device without its driver...
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            throw OutputFileError(path_, "cannot create", "not a regular file");
        throw OutputFileError(path_, "cannot create", error);
    }
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        throw OutputFileError(path_, "cannot create", "not a regular file");
    }
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
}

void PosixOutputFile::empty() {
    if (::ftruncate(fd_.get(), 0) != 0)
        throw OutputFileError(path_, "cannot create", errno);
}

bool PosixOutputFile::tryLock() {
    if (posix::Flock(fd_.get(), LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    throw OutputFileError(path_, "cannot lock", errno);
}

void PosixOutputFile::lock() {
    if (posix::Flock(fd_.get(), LOCK_EX) != 0)
        throw OutputFileError(path_, "cannot lock", errno);
}

PosixOutputFile::~PosixOutputFile() {
    close();
}

std::size_t PosixOutputFile::write(std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = posix::Write(fd_.get(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void PosixOutputFile::truncate(std::uint64_t size) {
    // Best effort: the write that made this necessary is reported already.
    if (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0)
        return;
}

int PosixOutputFile::close() {
    return fd_.close();
}

} // namespace lum::compiler
