#include "common/fileio/read_file.h"

#include "common/fileio/shared_folder_links.h"
#include "common/posix/file_descriptor.h"
#include "common/posix/system_calls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::fileio {

namespace {

ReadResult failed(ReadProblem problem, int error = 0) {
    ReadResult r;
    r.problem = problem;
    r.error = error;
    return r;
}

// The kind and size of what `st` describes, as a problem or None.
ReadProblem kindProblem(const struct stat& st, std::size_t maxBytes) {
    if (S_ISDIR(st.st_mode))
        return ReadProblem::IsFolder;
    if (!S_ISREG(st.st_mode))
        return ReadProblem::NotRegularFile;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return ReadProblem::TooLarge;
    return ReadProblem::None;
}

// The one place where the system's errno becomes why a file was not read.
ReadResult failedWith(int error) {
    if (error == ENOENT || error == ENOTDIR)
        return failed(ReadProblem::NotFound);
    return failed(ReadProblem::ReadError, error);
}

} // namespace

ReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Refused as the system refuses it with fs.protected_symlinks=1, so that
    // every reader tells it as a file it may not read.
    if (followsForeignLinkInSharedFolder(path))
        return failed(ReadProblem::ReadError, EACCES);
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening some devices has effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return failedWith(errno);
    if (const ReadProblem p = kindProblem(st, maxBytes); p != ReadProblem::None)
        return failed(p);

    // O_NONBLOCK: should the path have been swapped for a FIFO since, the
    // open does not wait; the second look below then refuses it.
    const posix::FileDescriptor fd =
        posix::Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (!fd)
        return failedWith(errno);
    if (::fstat(fd.get(), &st) != 0)
        return failedWith(errno);
    if (const ReadProblem p = kindProblem(st, maxBytes); p != ReadProblem::None)
        return failed(p);

    ReadResult r;
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == r.bytes.size()) {
            // The reported size is not trusted: read on until the end, one
            // byte past the limit at most, to tell a file that grew too large.
            if (have > maxBytes)
                return failed(ReadProblem::TooLarge);
            const std::size_t next = have < 4096 ? 4096 : have * 2;
            r.bytes.resize(next > maxBytes + 1 ? maxBytes + 1 : next);
        }
        const auto n = posix::Read(fd.get(), r.bytes.data() + have, r.bytes.size() - have);
        if (n < 0)
            return failedWith(errno);
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes)
        return failed(ReadProblem::TooLarge);
    r.bytes.resize(have);
    return r;
}

std::string describe(const ReadResult& result, std::size_t maxBytes) {
    switch (result.problem) {
    case ReadProblem::None:
        return {};
    case ReadProblem::NotFound:
        return "not found";
    case ReadProblem::IsFolder:
        return "is a folder";
    case ReadProblem::NotRegularFile:
        return "not a regular file";
    case ReadProblem::TooLarge:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    case ReadProblem::ReadError:
        return std::strerror(result.error);
    }
    return {};
}

} // namespace lum::fileio
