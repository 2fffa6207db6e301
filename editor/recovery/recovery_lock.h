#pragma once

#include "common/posix/file_descriptor.h"

#include <filesystem>
#include <optional>

// A lock file that this process holds for as long as it runs. The system
// lets go of it when the process ends in any way (a crash and SIGKILL
// included), so a lock that can be taken belongs to an editor that is gone.
namespace lum::recovery {

class HeldLock {
public:
    // Takes the lock of an existing lock file, or makes the file when there
    // is none. Nothing when another process holds it.
    static std::optional<HeldLock> take(const std::filesystem::path& file);
    // Makes a new lock file, already locked when it appears under its name,
    // so no other process can see it unlocked. Nothing when the name is taken
    // (errno EEXIST) or the file cannot be made (errno says why).
    static std::optional<HeldLock> create(const std::filesystem::path& file);

    // Its destructor lets go of the lock; the file stays.

    // Removes the lock file while still holding the lock, so no one else can
    // take it in between.
    void removeFile();
    const std::filesystem::path& file() const { return file_; }

private:
    HeldLock(posix::FileDescriptor fd, std::filesystem::path file)
        : fd_(std::move(fd)), file_(std::move(file)) {}
    posix::FileDescriptor fd_;
    std::filesystem::path file_;
};

} // namespace lum::recovery
