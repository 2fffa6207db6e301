#include "editor/recovery/recovery_copy.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lum::recovery {

namespace fs = std::filesystem;

namespace {

constexpr int kIdAttempts = 16;

// The process id keeps ids of running editors apart; the random part keeps a
// new editor off the files of a dead one that happened to have its pid.
std::string newId() {
    static std::random_device random;
    char id[48];
    std::snprintf(id, sizeof id, "%ld-%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random()));
    return id;
}

fs::path fileOf(const fs::path& folder, const std::string& id, std::string_view extension) {
    return folder / (id + std::string(extension));
}

// A file that only the user may read, made before replaceFile puts the
// content in: the replacement keeps the permission bits it finds. Opened
// without following a link and without waiting for a FIFO's reader: what
// stands at the place must be a plain file of our own.
void makeUserOnly(const fs::path& file) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        // ELOOP: a link; ENXIO: a FIFO without a reader.
        if (error == ELOOP || error == ENXIO)
            throw RecoveryError(RecoveryProblem::NotAPlainFile, file);
        throw RecoveryError(RecoveryProblem::CannotWrite, file, error);
    }
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RecoveryError(RecoveryProblem::NotAPlainFile, file);
    } else if (::fchmod(fd, 0600) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw RecoveryError(RecoveryProblem::CannotWrite, file, error);
}

void writeWhole(const fs::path& file, std::string_view content) {
    makeUserOnly(file);
    try {
        // The folder is the user's own; a link in it was not made by us.
        fileio::replaceFile(file, content, {.followLinks = false});
    } catch (const std::system_error& e) {
        const int error = e.code().value();
        throw RecoveryError(error == ELOOP ? RecoveryProblem::NotAPlainFile
                                           : RecoveryProblem::CannotWrite,
                            file, error == ELOOP ? 0 : error);
    }
}

bool isPlainFile(const fs::path& file) {
    std::error_code ignored;
    return fs::is_regular_file(fs::symlink_status(file, ignored));
}

std::string problemText(RecoveryProblem problem) {
    switch (problem) {
    case RecoveryProblem::CannotMakeFolder:
        return "cannot make the folder";
    case RecoveryProblem::FolderNotPrivate:
        return "not a folder of this user's own, closed to others";
    case RecoveryProblem::CannotLock:
        return "cannot make the lock file";
    case RecoveryProblem::NoFreeName:
        return "no free name for a recovery copy";
    case RecoveryProblem::CannotWrite:
        return "cannot write";
    case RecoveryProblem::NotAPlainFile:
        return "a link or something other than a plain file stands there";
    }
    return "cannot write";
}

} // namespace

RecoveryError::RecoveryError(RecoveryProblem problem, fs::path file, int error)
    : std::runtime_error(file.string() + ": " + problemText(problem) +
                         (error != 0 ? std::string(": ") + std::strerror(error) : std::string())),
      problem_(problem), file_(std::move(file)), error_(error) {}

fs::path recoveryFolder(const fs::path& dataFolder) {
    return dataFolder / kRecoveryFolderName;
}

RecoveryCopy RecoveryCopy::create(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw RecoveryError(RecoveryProblem::CannotMakeFolder, folder, errno);
    // Copies of unsaved documents go only into a folder no one else may
    // read or change: in a data folder others share, another user could have
    // made it first.
    struct stat made {};
    if (::lstat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) ||
        made.st_uid != ::geteuid() || (made.st_mode & 0077) != 0)
        throw RecoveryError(RecoveryProblem::FolderNotPrivate, folder);
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        std::string id = newId();
        if (fs::exists(fileOf(folder, id, kCopyExtension)))
            continue;
        if (auto lock = HeldLock::create(fileOf(folder, id, kLockExtension)))
            return RecoveryCopy(folder, std::move(id), std::move(*lock));
        if (errno != EEXIST)
            throw RecoveryError(RecoveryProblem::CannotLock, fileOf(folder, id, kLockExtension),
                                errno);
    }
    throw RecoveryError(RecoveryProblem::NoFreeName, folder);
}

std::optional<RecoveryCopy> RecoveryCopy::take(const fs::path& folder, const std::string& id) {
    // An id from the command line names a place in the folder, nothing else.
    if (id.empty() || id.front() == '.' || id.find('/') != std::string::npos)
        return std::nullopt;
    std::optional<HeldLock> lock = HeldLock::take(fileOf(folder, id, kLockExtension));
    if (!lock)
        return std::nullopt;
    RecoveryCopy copy(folder, id, std::move(*lock));
    if (copy.hasCopy())
        return copy;
    // Nothing to judge: a FIFO or a device at the copy's place, or a copy
    // judged meanwhile. The lock, perhaps made just now, goes with it.
    copy.lock_.removeFile();
    return std::nullopt;
}

fs::path RecoveryCopy::copyFile() const {
    return fileOf(folder_, id_, kCopyExtension);
}

fs::path RecoveryCopy::nameFile() const {
    return fileOf(folder_, id_, kNameExtension);
}

void RecoveryCopy::write(std::string_view sourceText, const fs::path& documentFile) {
    // The name first: a copy never stands beside the name of another
    // document.
    writeWhole(nameFile(), documentFile.string());
    writeWhole(copyFile(), sourceText);
}

void RecoveryCopy::removeCopy() {
    std::error_code ignored;
    fs::remove(copyFile(), ignored);
    fs::remove(nameFile(), ignored);
}

void RecoveryCopy::removeAll() {
    removeCopy();
    lock_.removeFile();
}

bool RecoveryCopy::hasCopy() const {
    return isPlainFile(copyFile());
}

fs::path RecoveryCopy::documentFile() const {
    const fileio::ReadResult read = fileio::readWholeFile(nameFile(), kMaxNameFileSize);
    return read.ok() ? parseNameFile(read.bytes) : fs::path();
}

std::chrono::system_clock::time_point RecoveryCopy::writtenAt() const {
    std::error_code ec;
    const auto at = fs::last_write_time(copyFile(), ec);
    if (ec)
        return {};
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(at));
}

fs::path parseNameFile(std::string_view bytes) {
    if (bytes.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos)
        return {};
    const fs::path path(std::u8string(bytes.begin(), bytes.end()));
    return path.is_absolute() ? path : fs::path();
}

fs::path restoredName(const fs::path& documentFile) {
    if (!documentFile.is_absolute())
        return {};
    const fs::path normal = documentFile.lexically_normal();
    struct stat st {};
    if (!normal.has_filename() || ::stat(normal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(normal.parent_path().c_str(), W_OK) != 0)
        return {};
    return normal;
}

} // namespace lum::recovery
