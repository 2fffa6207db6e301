#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The recovery copies that editors no longer running left behind, as the
// start-up question lists them. Finding them holds no lock: each copy is
// held only while it is looked at, and again when the user's choice is
// carried out (RecoveryCopy::take), so a thousand copies cost no more than
// one descriptor at a time.
namespace lum::recovery {

struct OrphanCopy {
    std::string id;
    // The name the document takes when restored (restoredName): empty for an
    // unnamed one, or when the name file's path may not be the document's.
    std::filesystem::path documentFile;
    std::chrono::system_clock::time_point writtenAt;
    std::uintmax_t size = 0; // of the copy, in bytes
    // The beginning of the document's text, to tell copies apart; empty when
    // it has no text or cannot be read.
    std::string firstWords;
};

// The copies left by editors that no longer run, newest first. A copy of a
// running editor is never among them. Lock files with nothing to judge (an
// editor that ended with nothing unsaved, a FIFO or a device at a copy's
// place) are removed on the way. A missing or unreadable folder has none.
std::vector<OrphanCopy> findOrphans(const std::filesystem::path& folder);

} // namespace lum::recovery
