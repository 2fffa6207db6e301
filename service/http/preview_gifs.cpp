/*
 * Renders a program to an in-memory GIF and caches the result by key. The renderer writes through
 * a sink that counts the time shown and breaks off long animations with an exception, caught where
 * the GIF is then finished. The cache holds its lock only to find or make an entry; the drawing
 * runs under that entry's own once_flag.
 */
#include "service/http/preview_gifs.h"

#include "emulator/interpreter/simulated_host.h"
#include "tools/render/gif_sink.h"
#include "tools/render/render.h"

#include <algorithm>

namespace lum::service::http {
namespace {

struct PreviewFull {};

// Passes the frames on until the animation reaches kPreviewMs, then stops
// the render by throwing.
class CappedSink final : public render::FrameSink {
public:
    explicit CappedSink(render::FrameSink& inner) : inner_(inner) {}
    int quantumMs() const override { return inner_.quantumMs(); }
    int minimumUnits() const override { return inner_.minimumUnits(); }
    void begin(int width, int height, const render::Palette& palette) override {
        inner_.begin(width, height, palette);
    }
    void frame(const panel::Image& image, render::Rect changed, std::int64_t delayMs) override {
        // Checked before the frame is passed on, so the one that crosses the limit is kept whole:
        // at 19,900 ms a 500 ms frame still goes in, and the next one throws at 20,400.
        if (shownMs_ >= kPreviewMs)
            throw PreviewFull{};
        inner_.frame(image, changed, delayMs);
        shownMs_ += delayMs;
    }
    void end() override { inner_.end(); }

private:
    render::FrameSink& inner_;
    std::int64_t shownMs_ = 0;
};

} // namespace

std::string renderPreviewGif(const std::vector<std::uint8_t>& program) {
    std::string gif;
    render::GifSink sink([&](std::string_view bytes) { gif.append(bytes); });
    CappedSink capped(sink);
    render::RenderSettings settings;
    settings.width = kPreviewColumns;
    settings.pixelSizeEntry = render::kMinPixelSizeEntry + 1;
    try {
        render::render(interpreter::SimulatedHost::fixedProgram(program), settings, capped);
    } catch (const PreviewFull&) {
        // The throw left the render before its end, so the GIF is closed here.
        sink.end();
    }
    return gif;
}

std::shared_ptr<const std::string> PreviewGifs::get(const std::string& key,
                                                    const std::vector<std::uint8_t>& program) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        auto& slot = entries_[key];
        if (!slot)
            slot = std::make_shared<Entry>();
        // This shared copy keeps the entry alive for its callers even if it is evicted while they
        // draw or wait.
        entry = slot;
        // Moved to the front before trimming, so the key just asked for is not the one evicted;
        // entries_ and recent_ keep the same keys.
        recent_.remove(key);
        recent_.push_front(key);
        while (recent_.size() > kCachedPreviews) {
            entries_.erase(recent_.back());
            recent_.pop_back();
        }
    }
    // Drawn outside the lock: other programs' previews need not wait.
    std::call_once(entry->made, [&] {
        // If drawing throws, the flag stays unset and the next caller for the key tries again.
        entry->gif = std::make_shared<const std::string>(renderPreviewGif(program));
    });
    return entry->gif;
}

} // namespace lum::service::http
