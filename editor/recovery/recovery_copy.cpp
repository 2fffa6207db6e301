#include "editor/recovery/recovery_copy.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"
#include "editor/recovery/recovery_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace lum::recovery {

namespace fs = std::filesystem;

namespace {

constexpr int kIdAttempts = 16;

// The process id keeps ids of running editors apart; the random part keeps a
// new editor off the files of a dead one that happened to have its pid.
std::string newId() {
    static std::random_device random;
    char id[48];
    std::snprintf(id, sizeof id, "%ld-%08x", system::processId(), static_cast<unsigned>(random()));
    return id;
}

fs::path fileOf(const fs::path& folder, const std::string& id, std::string_view extension) {
    return folder / (id + std::string(extension));
}

void writeWhole(const fs::path& file, std::string_view content) {
    system::makeUserOnly(file);
    try {
        // The folder is the user's own; a link in it was not made by us.
        fileio::replaceFile(file, content, {.followLinks = false});
    } catch (const std::system_error& e) {
        throw system::writeError(file, e.code().value());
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
    // Copies of unsaved documents go only into a folder no one else may
    // read or change.
    system::makePrivateFolder(folder);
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
    if (!normal.has_filename() || !system::isWritableDocument(normal))
        return {};
    return normal;
}

} // namespace lum::recovery
