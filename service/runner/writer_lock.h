#pragma once

#include "common/posix/file_descriptor.h"

#include <filesystem>

namespace lum::service {

// The state's one writer: an exclusive lock on a file beside the database
// (DB.lock), held while the object lives and gone with the process however
// it ends. A second service on the same state is refused at start rather
// than writing over the first one's record of the signs.
class WriterLock {
public:
    // Throws std::runtime_error naming the file when the lock is held or
    // cannot be taken.
    explicit WriterLock(const std::filesystem::path& database);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    posix::FileDescriptor fd_;
};

} // namespace lum::service
