#include "editor/recovery/orphan_copies.h"

#include "editor/document/abc_file.h"
#include "editor/recovery/recovery_copy.h"
#include "editor/recovery/recovery_texts.h"

#include <algorithm>
#include <new>

namespace lum::recovery {

namespace fs = std::filesystem;

namespace {

OrphanCopy describe(const RecoveryCopy& copy) {
    OrphanCopy orphan;
    orphan.id = copy.id();
    orphan.documentFile = restoredName(copy.documentFile());
    orphan.writtenAt = copy.writtenAt();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(copy.copyFile(), ec);
    orphan.size = ec ? 0 : size;
    try {
        orphan.firstWords = firstWords(document::loadDocument(copy.copyFile()));
    } catch (const document::DocumentError&) {
        // Listed all the same: restoring it says why it cannot be read.
    } catch (const std::bad_alloc&) {
    }
    return orphan;
}

} // namespace

std::vector<OrphanCopy> findOrphans(const fs::path& folder) {
    std::vector<OrphanCopy> orphans;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return orphans;
    for (const fs::directory_entry& entry : it) {
        const fs::path& file = entry.path();
        const std::string stem = file.stem().string();
        if (stem.empty() || stem.front() == '.')
            continue;
        if (file.extension() == kCopyExtension) {
            // Held while it is looked at, let go before the next.
            if (const std::optional<RecoveryCopy> copy = RecoveryCopy::take(folder, stem))
                orphans.push_back(describe(*copy));
        } else if (file.extension() == kLockExtension &&
                   !fs::exists(
                       fs::symlink_status(folder / (stem + std::string(kCopyExtension)), ec))) {
            // An editor that ended with nothing unsaved, or was killed so:
            // take() finds no copy and removes the lock.
            RecoveryCopy::take(folder, stem);
        }
    }
    std::sort(orphans.begin(), orphans.end(),
              [](const OrphanCopy& a, const OrphanCopy& b) { return a.writtenAt > b.writtenAt; });
    return orphans;
}

} // namespace lum::recovery
