#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace lum::fileio {

// Why a file was not read.
enum class ReadProblem {
    None,
    NotFound,       // no such file (or a link to nothing)
    IsFolder,       //
    NotRegularFile, // a device, a FIFO, a socket: never opened, so nothing hangs or blocks
    TooLarge,       // more than the caller's limit, told before anything is read
    ReadError,      // could not be opened or read: `error` holds errno
};

struct ReadResult {
    std::string bytes;
    ReadProblem problem = ReadProblem::None;
    int error = 0; // errno for ReadError
    bool ok() const { return problem == ReadProblem::None; }
};

// Reads the whole of a regular file (links are followed, except one that
// another user planted in a shared folder such as /tmp: ReadError, EACCES,
// see shared_folder_links.h) of at most
// `maxBytes` bytes. The kind and the size are checked before any memory is
// taken, and the reading goes on to the end of the file rather than trusting
// its reported size, so a file that grows while it is read, or one of /proc
// that reports 0 bytes, is still read rightly and never past the limit.
ReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// The problem in a few words for a message after the file's name: "not
// found", "is a folder", "not a regular file", "larger than 540672 bytes",
// "Permission denied". Empty for a file that was read.
std::string describe(const ReadResult& result, std::size_t maxBytes);

} // namespace lum::fileio
