#pragma once

#include <unistd.h>

namespace lum::fileio {

// Owns one open file descriptor and closes it when it goes, so that every
// early return of a reader or a client leaves nothing open.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Gives the descriptor up, for a caller that closes it itself to see
    // the error of closing.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace lum::fileio
