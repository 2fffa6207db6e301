#include "replace_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lum::fileio {
namespace {

[[noreturn]] void fail(int error, const char* step) {
    throw std::system_error(error, std::generic_category(), step);
}

// Closes and removes the temporary file unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; fd_ < 0; ++attempt) {
            path_ = target.parent_path() /
                    ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
            // 0666 lets the umask decide, as for any new file of the user.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && (errno != EEXIST || attempt > 100))
                fail(errno, "cannot create a temporary file beside it");
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.c_str());
    }

    int fd() const { return fd_; }
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail(errno, "write failed");
    }
    void renameOver(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            fail(errno, "cannot replace the file");
        renamed_ = true;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool renamed_ = false;
};

} // namespace

struct FileReplacement::Temp : TempFile {
    using TempFile::TempFile;
};

FileReplacement::FileReplacement(const std::filesystem::path& path) : target_(path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        target_ = std::filesystem::canonical(path, ec);
        if (ec)
            fail(ec.value(), "cannot follow the link");
    }
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        fail(EISDIR, "cannot replace a folder");
    temp_ = std::make_unique<Temp>(target_);
    if (exists && ::fchmod(temp_->fd(), old.st_mode & 07777) != 0)
        fail(errno, "cannot keep the file's permissions");
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(temp_->fd(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC, "write failed");
        done += static_cast<std::size_t>(n);
    }
}

void FileReplacement::commit() {
    if (::fsync(temp_->fd()) != 0)
        fail(errno, "write failed");
    temp_->close();
    temp_->renameOver(target_);
}

void replaceFile(const std::filesystem::path& path, std::string_view data) {
    FileReplacement replacement(path);
    replacement.write(data);
    replacement.commit();
}

} // namespace lum::fileio
