#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// Where the pictogram gallery lives: installed with the programs, under
// share/lumcraft8/pictograms beside their bin folder (in the build tree too),
// or in a folder "pictograms" right beside a portable copy.
namespace lum::imageeditor {

// The folders tried, in order, for programs in `programFolder`.
std::vector<std::filesystem::path>
pictogramFolderCandidates(const std::filesystem::path& programFolder);

// The first candidate holding an index, for the running program; nothing
// when none does.
std::optional<std::filesystem::path> findPictogramFolder();

} // namespace lum::imageeditor
