/*
 * Takes flock on a descriptor of the folder itself, which the object keeps open for as long as it
 * lives; closing it lets the lock go.
 */
#include "editor/compiler/folder_lock.h"

#include "editor/compiler/output_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lum::compiler {

FolderLock::FolderLock(const std::filesystem::path& folder) : folder_(folder) {
    // An empty path means the current directory. O_CLOEXEC keeps a program started by exec from
    // inheriting the descriptor and holding the lock on.
    fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw OutputFileError(folder_, "cannot open the folder", errno);
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

bool FolderLock::tryLock() {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        // EINTR only means a signal came in between, so the loop asks again.
        if (errno != EINTR)
            throw OutputFileError(folder_, "cannot lock the folder", errno);
    }
}

void FolderLock::lock() {
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw OutputFileError(folder_, "cannot lock the folder", errno);
    }
}

} // namespace lum::compiler
