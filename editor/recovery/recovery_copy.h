#pragma once

#include "editor/recovery/recovery_lock.h"

#include <chrono>
#include <filesystem>
#include <optional>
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
inline constexpr std::string_view kCopyExtension = ".abc";
inline constexpr std::string_view kNameExtension = ".name";
inline constexpr std::string_view kLockExtension = ".lock";

// The folder of the copies inside the data folder.
std::filesystem::path recoveryFolder(const std::filesystem::path& dataFolder);

// What kept a recovery copy from being made or written.
enum class RecoveryProblem {
    CannotMakeFolder, // the recovery folder; error() holds errno
    FolderNotPrivate, // the folder is not the user's own, or others may enter it
    CannotLock,       // the lock file of a new place; error() holds errno
    NoFreeName,       // the folder
    CannotWrite,      // a file of the copy; error() holds errno
    NotAPlainFile,    // a link, a FIFO or a device stands at a file of the copy
};

// The recovery folder cannot be used or a copy cannot be written: the kind,
// the file or folder and the errno where there is one, for a window to say
// in its own words (recovery_texts.h); what() says it in English.
class RecoveryError : public std::runtime_error {
public:
    RecoveryError(RecoveryProblem problem, std::filesystem::path file, int error = 0);
    RecoveryProblem problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }
    int error() const { return error_; }

private:
    RecoveryProblem problem_;
    std::filesystem::path file_;
    int error_;
};

class RecoveryCopy {
public:
    // A place of this editor's own in `folder` (made, user only, when it is
    // missing), under a new id. Throws RecoveryError.
    static RecoveryCopy create(const std::filesystem::path& folder);

    // Takes the place `id` in `folder` to judge its copy: its lock is held
    // from now until the copy is given up. Nothing when the editor of that
    // place still runs or another editor has taken it, or when no copy is
    // there (then a lock made for it goes again), or when `id` is not the
    // name of a place (a path, a hidden name).
    static std::optional<RecoveryCopy> take(const std::filesystem::path& folder,
                                            const std::string& id);

    // Replaces the copy whole with `sourceText` (a source file's content) and
    // the name of the document's file. Readable by the user only; a link or
    // anything but a plain file at their places is refused, never followed
    // or written into. Throws RecoveryError.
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
    // As written: restoredName() says what may become the document's name.
    std::filesystem::path documentFile() const;
    // When the copy was last written.
    std::chrono::system_clock::time_point writtenAt() const;

private:
    RecoveryCopy(std::filesystem::path folder, std::string id, HeldLock lock)
        : folder_(std::move(folder)), id_(std::move(id)), lock_(std::move(lock)) {}

    std::filesystem::path folder_;
    std::string id_;
    HeldLock lock_;
};

// The longest name file read back; a path longer than this is not a path.
inline constexpr std::size_t kMaxNameFileSize = 64 * 1024;
// The name file's content as a path: UTF-8, one line; empty, or anything
// with a NUL or a line break, reads as unnamed.
std::filesystem::path parseNameFile(std::string_view bytes);

// The name a restored document takes from its copy's name file: the path
// made normal ("/home/u/../../etc/passwd" is "/etc/passwd") when it names a
// regular file in a folder the user may write to; else empty (unnamed), so
// Save asks where the document goes.
std::filesystem::path restoredName(const std::filesystem::path& documentFile);

} // namespace lum::recovery
