#pragma once

#include "editor/recovery/recovery_lock.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Recovery copies: while a document has unsaved changes, the editor keeps a
// copy of it in the folder "recovery" of the data folder, so a crash or a
// power cut costs seconds of typing rather than the document. Each running
// editor has files of its own there, named by an id no other editor shares:
//   ID.abc   the document, as a source file;
//   ID.name  the file the document belongs to (UTF-8; empty: unnamed);
//   ID.lock  held by the editor while it runs.
// A copy whose lock can be taken was left by an editor that is gone.
namespace lum::recovery {

inline constexpr std::string_view kRecoveryFolderName = "recovery";

// The folder of the copies inside the data folder.
std::filesystem::path recoveryFolder(const std::filesystem::path& dataFolder);

// The recovery folder cannot be made or a copy cannot be written; the
// message names the file and the cause.
class RecoveryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecoveryCopy {
public:
    // A place of this editor's own in `folder` (made, user only, when it is
    // missing), under a new id. Throws RecoveryError.
    static RecoveryCopy create(const std::filesystem::path& folder);

    // Replaces the copy whole with `sourceText` (a source file's content) and
    // the name of the document's file. Readable by the user only. Throws
    // RecoveryError.
    void write(std::string_view sourceText, const std::filesystem::path& documentFile);
    // Removes the copy and the name; the place stays held.
    void removeCopy();
    // Removes every file of the place (the lock last).
    void removeAll();

    bool hasCopy() const;
    const std::string& id() const { return id_; }
    std::filesystem::path copyFile() const;
    std::filesystem::path nameFile() const;
    std::filesystem::path lockFile() const { return lock_.file(); }

    // What the name file says: the document's file, empty for an unnamed one.
    std::filesystem::path documentFile() const;
    // When the copy was last written.
    std::chrono::system_clock::time_point writtenAt() const;

private:
    RecoveryCopy(std::filesystem::path folder, std::string id, HeldLock lock)
        : folder_(std::move(folder)), id_(std::move(id)), lock_(std::move(lock)) {}
    friend std::vector<RecoveryCopy> takeOrphans(const std::filesystem::path& folder);

    std::filesystem::path folder_;
    std::string id_;
    HeldLock lock_;
};

// The copies left by editors that no longer run, newest first, each now
// held by this process (a second editor starting at the same moment skips
// them). A copy of a running editor is never among them. A missing or
// unreadable folder has none.
std::vector<RecoveryCopy> takeOrphans(const std::filesystem::path& folder);

// The longest name file read back; a path longer than this is not a path.
inline constexpr std::size_t kMaxNameFileSize = 64 * 1024;
// The name file's content as a path: UTF-8, one line; empty, or anything
// with a NUL or a line break, reads as unnamed.
std::filesystem::path parseNameFile(std::string_view bytes);

} // namespace lum::recovery
