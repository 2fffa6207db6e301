#pragma once

#include "tools/render/frame_sink.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An animated GIF, handed on as it is made: one global palette of the panel's colours,
// looping forever, each frame stored as the rectangle that changed and kept
// on screen under the next (no disposal). Delays come in the GIF's 10 ms
// unit; no frame is shorter than 20 ms, because browsers show shorter ones
// for 100 ms and the animation would lose the sign's speed.
namespace lum::render {

class GifSink final : public FrameSink {
public:
    // Takes the file's bytes in order. A render may show millions of frames,
    // so the sink keeps none of them: it hands its bytes on as soon as a
    // frame brings them to kPieceBytes, and the rest at the end.
    using Output = std::function<void(std::string_view)>;
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    explicit GifSink(Output output) : output_(std::move(output)) {}
    ~GifSink() override;
    GifSink(const GifSink&) = delete;
    GifSink& operator=(const GifSink&) = delete;

    int quantumMs() const override { return 10; }
    int minimumUnits() const override { return 2; }

    void begin(int width, int height, const Palette& palette) override;
    void frame(const panel::Image& image, Rect changed, std::int64_t delayMs) override;
    void end() override;

private:
    void flush();
    void putFrame(const panel::Image& image, Rect r, int delayCs);

    Output output_;
    void* gif_ = nullptr; // GifFileType
    std::optional<Palette> palette_;
    std::string pending_; // made, not yet handed on
    std::vector<std::uint8_t> row_;
};

} // namespace lum::render
