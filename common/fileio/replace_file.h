#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace lum::fileio {

// Replaces the content of `path` with `data` so that a reader sees either
// the old file or the new one, never half of it, and a failed write leaves
// the old file as it was. The data goes to a new file beside the real target
// (a symbolic link is followed, so the link stays a link), which takes the
// old file's permission bits (a new file: 0666 less the umask), is flushed to
// disk and is then renamed over the target.
//
// Throws std::system_error whose what() names the step that failed.
void replaceFile(const std::filesystem::path& path, std::string_view data);

// The same replacement written piece by piece, for output too large to hold
// in memory. Creating one finds the target and creates the file beside it,
// so a path that cannot be written fails before any work is spent on what
// goes into it; the target is replaced only by commit(), and a replacement
// dropped before then leaves the target as it was and no file behind.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view data);
    void commit();

private:
    struct Temp;
    std::filesystem::path target_;
    std::unique_ptr<Temp> temp_;
};

} // namespace lum::fileio
