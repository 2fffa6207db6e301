/*
 * Makes the system calls behind recovery copies: it readies the private folder and each file
 * before content goes in, and turns errno into RecoveryError. RecoveryCopy::create has the folder
 * checked before it picks an id. Each later write passes makeUserOnly first, and errno from there
 * and from replaceFile goes through writeError, so both are reported alike.
 */
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"
#include "editor/recovery/recovery_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::recovery::system {

namespace fs = std::filesystem;

long processId() {
    return static_cast<long>(::getpid());
}

void makePrivateFolder(const fs::path& folder) {
    // EEXIST is no failure: the folder usually stays from an earlier run, and the checks below
    // judge it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw RecoveryError(RecoveryProblem::CannotMakeFolder, folder, errno);
    struct stat made {};
    // lstat sees a link itself, so a link to a folder is refused too. Mode 0750 & 0077 leaves
    // 0050: refused.
    if (::lstat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) ||
        made.st_uid != ::geteuid() || (made.st_mode & 0077) != 0)
        throw RecoveryError(RecoveryProblem::FolderNotPrivate, folder);
}

void makeUserOnly(const fs::path& file) {
    // There is no O_TRUNC, so the previous copy keeps its content until replaceFile puts the new
    // one in.
    posix::FileDescriptor fd = posix::Open(
        file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (!fd)
        throw writeError(file, errno);
    struct stat st {};
    int error = 0;
    if (::fstat(fd.get(), &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        throw RecoveryError(RecoveryProblem::NotAPlainFile, file);
    else if (::fchmod(fd.get(), 0600) != 0)
        error = errno;
    // The descriptor is closed before any errno is reported, and an earlier error wins over one
    // from closing.
    if (const int closing = fd.close(); error == 0)
        error = closing;
    if (error != 0)
        throw writeError(file, error);
}

RecoveryError writeError(const fs::path& file, int error) {
    switch (error) {
    case ELOOP: // a link, which no file of a copy follows
    case ENXIO: // a FIFO without a reader
        return RecoveryError(RecoveryProblem::NotAPlainFile, file);
    default:
        return RecoveryError(RecoveryProblem::CannotWrite, file, error);
    }
}

bool isWritableDocument(const fs::path& file) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts; the folder tested is the one holding
    // the link.
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(file.parent_path().c_str(), W_OK) == 0;
}

} // namespace lum::recovery::system
