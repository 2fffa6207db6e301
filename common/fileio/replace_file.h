#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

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
// umask), is flushed to disk and is then renamed over the target. Temporary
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

} // namespace lum::fileio
