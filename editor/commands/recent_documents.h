#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The last documents opened or saved, most recent first, as the "&Файл" menu
// lists them.
namespace lum::editor {

inline constexpr std::size_t kMaxRecentDocuments = 8;

class RecentDocuments {
public:
    RecentDocuments() = default;
    // A list read back from the settings: repeats and what lies beyond the
    // limit are dropped.
    explicit RecentDocuments(const std::vector<std::filesystem::path>& files);

    // A document was opened or saved: it goes to the top.
    void used(const std::filesystem::path& file);
    // A document that is no longer there leaves the list.
    void remove(const std::filesystem::path& file);

    const std::vector<std::filesystem::path>& files() const { return files_; }

private:
    std::vector<std::filesystem::path> files_;
};

// The menu item of entry `index` (0-based): "&1 /home/u/a.abc", the number
// its mnemonic; an "&" of the path shows as itself, a long path cut in the
// middle and its controls visible (shownName), so no name from the settings
// file can stretch the menu or turn its text around.
std::string recentMenuText(std::size_t index, const std::filesystem::path& file);

} // namespace lum::editor
