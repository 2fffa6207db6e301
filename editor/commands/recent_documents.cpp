/*
 * Keeps the recent list as normalised paths, where used() moves a file to the front by removing it
 * and inserting it again, and builds the menu text of an entry.
 */
#include "editor/commands/recent_documents.h"

#include "common/messages/shown_name.h"

#include <algorithm>

namespace lum::editor {

RecentDocuments::RecentDocuments(const std::vector<std::filesystem::path>& files) {
    // Backwards, since used() puts its file on top: the list a, b, a is added from its end and
    // comes out as a, b.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        used(*it);
}

namespace {
// One entry for one file however it was named: absolute (as the settings
// keep it), without "." and "..".
std::filesystem::path normalised(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal();
}
} // namespace

void RecentDocuments::used(const std::filesystem::path& file) {
    const std::filesystem::path normal = normalised(file);
    remove(normal);
    files_.insert(files_.begin(), normal);
    if (files_.size() > kMaxRecentDocuments)
        files_.resize(kMaxRecentDocuments);
}

void RecentDocuments::remove(const std::filesystem::path& file) {
    const std::filesystem::path normal = normalised(file);
    std::erase(files_, normal);
}

std::string recentMenuText(std::size_t index, const std::filesystem::path& file) {
    std::string text = "&" + std::to_string(index + 1) + " ";
    // Shortened before the doubling, so the cut cannot split an "&&" pair: "a&b" at index 0 gives
    // "&1 a&&b".
    for (char c : messages::shownName(file.string(), messages::kMenuNameLength)) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

} // namespace lum::editor
