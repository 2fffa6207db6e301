#pragma once

#include <filesystem>

namespace lum::compiler {

// An exclusive lock on the folder a check writes into, held from before the
// output files are emptied until they are closed, so that two checks (two
// editors, an editor and `lumtool compile`) never write one program at the
// same time. It is the system's advisory lock on the folder itself (flock):
// no file is left behind, and the lock goes with the process that held it,
// however it ends.
class FolderLock {
public:
    // Opens the folder; throws OutputFileError when it cannot be opened.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock if no one holds it. Returns whether it is held now.
    bool tryLock();
    // Waits until the holder lets it go, then takes it.
    void lock();

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

} // namespace lum::compiler
