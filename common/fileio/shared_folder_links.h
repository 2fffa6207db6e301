#pragma once

#include <filesystem>

// Symbolic links that another user planted in a shared folder. In a folder
// everyone may write to and whose sticky bit keeps each one's entries his
// own (/tmp, /var/tmp), a link owned by someone other than the reader and
// the folder's owner may point anywhere that user likes, and change at any
// time: following it would read the files a service can reach but that user
// cannot, or put that user's text where the reader meant its own. The rule
// is the one Linux applies with fs.protected_symlinks=1, kept here whatever
// the machine's setting: such a link is not followed.
namespace lum::fileio {

// Whether reaching `path` (relative ones from the current folder) follows a
// link that the rule above refuses, anywhere along the way, the links'
// targets included. A part that does not exist ends the look: opening the
// path then tells what is missing.
bool followsForeignLinkInSharedFolder(const std::filesystem::path& path);

} // namespace lum::fileio
