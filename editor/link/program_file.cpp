#include "editor/link/program_file.h"

#include "editor/link/link_protocol.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::link {

namespace {

ProgramFile Failure(ProgramFile::Status status, int code) {
    ProgramFile f;
    f.status = status;
    f.error = std::strerror(code);
    return f;
}

} // namespace

ProgramFile ReadProgramFile(const std::filesystem::path& path) {
    // Not blocking, so that a pipe planted under the name cannot hang the
    // open; its kind is refused right after.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Failure(errno == ENOENT ? ProgramFile::Status::Missing : ProgramFile::Status::Failed,
                       errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        close(fd);
        return Failure(ProgramFile::Status::Failed, code);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        ProgramFile f = Failure(ProgramFile::Status::NotAFile, EISDIR);
        if (!S_ISDIR(st.st_mode))
            f.error = "not a regular file";
        return f;
    }
    ProgramFile f;
    f.bytes.resize(MAX_PROGRAM_SIZE + 1);
    std::size_t got = 0;
    while (got < f.bytes.size()) {
        const ssize_t n = read(fd, f.bytes.data() + got, f.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            close(fd);
            return Failure(ProgramFile::Status::Failed, code);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got > MAX_PROGRAM_SIZE) {
        f.status = ProgramFile::Status::TooLarge;
        f.bytes.clear();
        return f;
    }
    f.bytes.resize(got);
    return f;
}

} // namespace lum::link
