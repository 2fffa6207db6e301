#pragma once

#include <utility>

namespace lum::posix {

// Closes `fd` once. Linux frees the descriptor even when close() is
// interrupted, so it is never closed again (a retry could close a
// descriptor another thread has just been given); EINTR counts as closed.
// Returns 0 or the errno of a close that failed (EIO: data not written).
int CloseDescriptor(int fd) noexcept;

// Owns one open file descriptor and closes it when it goes, so that every
// early return leaves nothing open. Moves hand the descriptor on; a
// moved-from or empty one holds -1.
class FileDescriptor {
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Gives the descriptor up, unclosed.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes what it holds (its error unseen) and takes `fd`.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0 && fd_ != fd)
            CloseDescriptor(fd_);
        fd_ = fd;
    }
    // Closes now, for a caller that must see the error of closing (a
    // written file's last data may fail only there): 0 or errno.
    int close() noexcept { return fd_ >= 0 ? CloseDescriptor(release()) : 0; }

private:
    int fd_ = -1;
};

} // namespace lum::posix
