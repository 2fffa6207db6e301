#include "editor/recovery/recovery_copy.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"

#include <algorithm>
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

constexpr std::string_view kCopyExtension = ".abc";
constexpr std::string_view kNameExtension = ".name";
constexpr std::string_view kLockExtension = ".lock";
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
// content in: the replacement keeps the permission bits it finds.
void makeUserOnly(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw RecoveryError(file.string() + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);
    ::close(fd);
}

void writeWhole(const fs::path& file, std::string_view content) {
    makeUserOnly(file);
    try {
        // The folder is the user's own; a link in it was not made by us.
        fileio::replaceFile(file, content, {.followLinks = false});
    } catch (const std::system_error& e) {
        throw RecoveryError(e.what());
    }
}

} // namespace

fs::path recoveryFolder(const fs::path& dataFolder) {
    return dataFolder / kRecoveryFolderName;
}

RecoveryCopy RecoveryCopy::create(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw RecoveryError(folder.string() + ": " + std::strerror(errno));
    // Copies of unsaved documents go only into a folder no one else may
    // read or change: in a data folder others share, another user could have
    // made it first.
    struct stat made {};
    if (::lstat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) ||
        made.st_uid != ::geteuid() || (made.st_mode & 0077) != 0)
        throw RecoveryError(folder.string() +
                            ": not a folder of this user's own, closed to others");
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        std::string id = newId();
        if (fs::exists(fileOf(folder, id, kCopyExtension)))
            continue;
        if (auto lock = HeldLock::create(fileOf(folder, id, kLockExtension)))
            return RecoveryCopy(folder, std::move(id), std::move(*lock));
        if (errno != EEXIST)
            throw RecoveryError(fileOf(folder, id, kLockExtension).string() + ": " +
                                std::strerror(errno));
    }
    throw RecoveryError(folder.string() + ": no free name for a recovery copy");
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
    std::error_code ignored;
    return fs::is_regular_file(copyFile(), ignored);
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

std::vector<RecoveryCopy> takeOrphans(const fs::path& folder) {
    std::vector<RecoveryCopy> orphans;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return orphans;
    for (const fs::directory_entry& entry : it) {
        const fs::path& file = entry.path();
        const std::string stem = file.stem().string();
        if (stem.empty() || stem.front() == '.')
            continue;
        if (file.extension() == kCopyExtension) {
            auto lock = HeldLock::take(fileOf(folder, stem, kLockExtension));
            if (!lock)
                continue; // its editor runs
            RecoveryCopy copy(folder, stem, std::move(*lock));
            if (copy.hasCopy())
                orphans.push_back(std::move(copy));
        } else if (file.extension() == kLockExtension &&
                   !fs::exists(fileOf(folder, stem, kCopyExtension), ec)) {
            // An editor that ended with nothing unsaved, or was killed so.
            if (auto lock = HeldLock::take(file))
                lock->removeFile();
        }
    }
    std::sort(orphans.begin(), orphans.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.writtenAt() > b.writtenAt();
    });
    return orphans;
}

} // namespace lum::recovery
