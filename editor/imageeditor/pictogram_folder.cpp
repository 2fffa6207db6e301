/*
 * Locates the pictogram folder by trying fixed places relative to the running program and taking
 * the first that holds an index file.
 */
#include "editor/imageeditor/pictogram_folder.h"

#include "common/datadir/data_folder.h"
#include "editor/imageeditor/pictogram_index.h"

#include <system_error>

namespace lum::imageeditor {

std::vector<std::filesystem::path>
pictogramFolderCandidates(const std::filesystem::path& programFolder) {
    // For programs in /usr/bin the first is /usr/share/lumcraft8/pictograms.
    return {programFolder.parent_path() / "share" / "lumcraft8" / "pictograms",
            programFolder / "pictograms"};
}

std::optional<std::filesystem::path> findPictogramFolder() {
    for (const auto& folder : pictogramFolderCandidates(datadir::programFolder())) {
        std::error_code ec;
        // With an error code a folder that cannot be examined counts as a miss instead of
        // throwing, and the next is tried.
        if (std::filesystem::is_regular_file(folder / kPictogramIndexName, ec))
            return folder;
    }
    return std::nullopt;
}

} // namespace lum::imageeditor
