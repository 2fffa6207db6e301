#pragma once

#include "editor/recovery/recovery_copy.h"

#include <filesystem>

// What recovery copies ask of the system, made in recovery_copy_posix.cpp
// (the lock's own calls are in recovery_lock_posix.cpp).
namespace lum::recovery::system {

// This process's id, which keeps the ids of running editors apart.
long processId();

// Makes `folder` when it is missing (user only); throws RecoveryError when
// it cannot be made, or when it is not a folder of this user's own, closed
// to others: in a data folder others share, another user could have made it
// first.
void makePrivateFolder(const std::filesystem::path& folder);

// Makes `file` a plain file only the user may read, before replaceFile puts
// the content in: the replacement keeps the permission bits it finds.
// Opened without following a link and without waiting for a FIFO's reader:
// what stands at the place must be a plain file of our own. Throws
// RecoveryError.
void makeUserOnly(const std::filesystem::path& file);

// The error for a file of a copy that could not be written with `error`
// (errno): the one place where the system's errno becomes a recovery
// problem.
RecoveryError writeError(const std::filesystem::path& file, int error);

// Whether `file` is a regular file in a folder the user may write to.
bool isWritableDocument(const std::filesystem::path& file);

} // namespace lum::recovery::system
