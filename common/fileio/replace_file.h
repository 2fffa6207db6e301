#pragma once

#include <filesystem>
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

} // namespace lum::fileio
