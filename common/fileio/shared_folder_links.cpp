#include "common/fileio/shared_folder_links.h"

#include <climits>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lum::fileio {

namespace {

namespace fs = std::filesystem;

// As the system counts before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// A folder anyone may write to, each entry kept its owner's by the sticky bit.
bool isSharedFolder(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) != 0 &&
           (folder.st_mode & S_IWOTH) != 0;
}

// The parts of `path` still to walk, at the front of `rest`.
void pushParts(const fs::path& path, std::deque<fs::path>& rest) {
    const fs::path relative = path.relative_path();
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

} // namespace

bool followsForeignLinkInSharedFolder(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = path.is_absolute() ? path : fs::current_path(error) / path;
    if (error)
        return false;
    std::deque<fs::path> rest;
    pushParts(absolute, rest);
    fs::path at = "/"; // the real folder reached so far: no link in it
    const uid_t reader = ::geteuid();
    for (int links = 0; !rest.empty();) {
        const fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        const fs::path next = at / part;
        struct stat entry {};
        if (::lstat(next.c_str(), &entry) != 0)
            return false;
        if (!S_ISLNK(entry.st_mode)) {
            at = next;
            continue;
        }
        struct stat folder {};
        if (::lstat(at.c_str(), &folder) != 0)
            return false;
        if (isSharedFolder(folder) && entry.st_uid != reader && entry.st_uid != folder.st_uid)
            return true;
        if (++links > kMaxLinks)
            return false; // the open fails with ELOOP
        std::vector<char> target(PATH_MAX);
        const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        const fs::path to(std::string(target.data(), static_cast<std::size_t>(n)));
        if (to.is_absolute())
            at = "/";
        pushParts(to, rest);
    }
    return false;
}

} // namespace lum::fileio
