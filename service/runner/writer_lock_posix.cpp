/*
 * Takes an exclusive flock without waiting, so the constructor either ends holding the lock or
 * throws at once.
 */
#include "common/posix/system_calls.h"
#include "service/runner/writer_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>

namespace lum::service {

WriterLock::WriterLock(const std::filesystem::path& database) {
    const std::string file = database.string() + ".lock";
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
    // the lock on.
    fd_ = posix::Open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (!fd_)
        throw std::runtime_error(file + ": cannot open: " + std::strerror(errno));
    if (posix::Flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        // Building the message may change errno, so it is saved first.
        const int e = errno;
        throw std::runtime_error(e == EWOULDBLOCK
                                     ? database.string() + ": another service writes to it"
                                     : file + ": cannot lock: " + std::strerror(e));
    }
}

WriterLock::~WriterLock() = default;

} // namespace lum::service
