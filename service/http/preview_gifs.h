#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The page's small animated previews: a program drawn as a GIF by the
// project's renderer, at most kPreviewColumns wide and kPreviewMs long, made
// once per program and kept for the last kCachedPreviews programs asked for.
namespace lum::service::http {

inline constexpr int kPreviewColumns = 128;
// A program may play for minutes; the preview shows its start.
inline constexpr std::int64_t kPreviewMs = 20'000;
inline constexpr std::size_t kCachedPreviews = 64;

// The GIF of a program as the sign would show its start.
std::string renderPreviewGif(const std::vector<std::uint8_t>& program);

class PreviewGifs {
public:
    // The GIF of `program`, whose SHA-256 is `key`; drawn on the first call
    // for a key, by one caller while the others asking for it wait.
    std::shared_ptr<const std::string> get(const std::string& key,
                                           const std::vector<std::uint8_t>& program);

private:
    struct Entry {
        std::once_flag made;
        std::shared_ptr<const std::string> gif;
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Entry>> entries_;
    std::list<std::string> recent_; // most recently asked first
};

} // namespace lum::service::http
