#pragma once

#include "tools/render/frame_sink.h"

#include <optional>
#include <string>
#include <vector>

// An animated GIF in memory: one global palette of the panel's colours,
// looping forever, each frame stored as the rectangle that changed and kept
// on screen under the next (no disposal). Delays come in the GIF's 10 ms
// unit; no frame is shorter than 20 ms, because browsers show shorter ones
// for 100 ms and the animation would lose the sign's speed.
namespace lum::render {

class GifSink final : public FrameSink {
public:
    GifSink() = default;
    ~GifSink() override;
    GifSink(const GifSink&) = delete;
    GifSink& operator=(const GifSink&) = delete;

    int quantumMs() const override { return 10; }
    int minimumUnits() const override { return 2; }

    void begin(int width, int height, const Palette& palette) override;
    void frame(const panel::Image& image, Rect changed, std::int64_t delayMs) override;
    void end() override;

    // The whole file, once end() has run.
    const std::string& bytes() const { return bytes_; }

private:
    void putFrame(const panel::Image& image, Rect r, int delayCs);

    void* gif_ = nullptr; // GifFileType
    std::optional<Palette> palette_;
    std::string bytes_;
    std::vector<std::uint8_t> row_;
};

} // namespace lum::render
