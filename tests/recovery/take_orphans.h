#pragma once

#include "editor/recovery/orphan_copies.h"
#include "editor/recovery/recovery_copy.h"

#include <filesystem>
#include <vector>

namespace lum::recovery::fakes {

// Every copy left behind, taken at once: what the tests check of each.
inline std::vector<RecoveryCopy> takeAllOrphans(const std::filesystem::path& folder) {
    std::vector<RecoveryCopy> taken;
    for (const OrphanCopy& orphan : findOrphans(folder))
        if (std::optional<RecoveryCopy> copy = RecoveryCopy::take(folder, orphan.id))
            taken.push_back(std::move(*copy));
    return taken;
}

} // namespace lum::recovery::fakes
