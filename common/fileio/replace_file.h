#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace lum::posix {
class FileDescriptor;
}

namespace lum::fileio {

struct ReplaceOptions {
    // A symbolic link at the path is followed to the file it names (the link
    // stays a link, and a link to nothing yet makes the file it names). Off
    // for files in shared folders, where another user may have planted the
    // link: the link is then refused.
    bool followLinks = true;
};

// The file is there, and the user may not write to it (no write permission
// for anyone, or none for this user): it is left as it is.
class ReadOnlyFileError : public std::system_error {
public:
    using std::system_error::system_error;
};

// Replaces the content of `path` with `data` so that a reader sees either
// the old file or the new one, never half of it, and a failed write leaves
// the old file as it was. The data goes to a new file beside the real target,
// which takes the old file's permission bits (a new file: 0666 less the
// umask), is flushed to disk and is then renamed over the target, and the
// folder is flushed too (where its file system can), so the replacement
// survives a power cut. Temporary
// files that an earlier writer of the same name left behind when it was
// killed are removed after a successful replacement.
//
// A rename only ever replaces a regular file. A FIFO or a character device
// (`/dev/null`, a terminal) is written into directly, as any Unix tool does
// with its output; a FIFO that no program reads is not waited for but
// refused. A folder, a socket or a block device is refused.
//
// Throws std::system_error whose what() names the step that failed;
// ReadOnlyFileError for a regular file that may not be written.
void replaceFile(const std::filesystem::path& path, std::string_view data,
                 ReplaceOptions options = {});

// The same replacement written piece by piece, for output too large to hold
// in memory. Creating one finds the target, refuses what replaceFile refuses
// and opens what the data goes into, so a path that cannot be written fails
// before any work is spent on what goes into it. A regular file is replaced
// only by commit(), and a replacement dropped before then leaves it as it
// was and no file behind; a FIFO or a character device takes each piece as
// it is written.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& path, ReplaceOptions options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view data);
    void commit();

private:
    struct Temp;
    std::filesystem::path target_;
    std::string prefix_;                            // of the temporary files' names
    std::unique_ptr<Temp> temp_;                    // beside a regular file
    std::unique_ptr<posix::FileDescriptor> direct_; // a FIFO or a character device
};

} // namespace lum::fileio
