#pragma once

#include "tools/render/frame_sink.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// A folder of numbered PNG pictures (frame00000.png, ...) and frames.txt,
// which lists each picture with its delay in milliseconds. Everything is
// written into a new folder beside the target, which takes the target's name
// only when the last file is written: a failed render leaves nothing under
// the target's name.
namespace lum::render {

class PngFramesSink final : public FrameSink {
public:
    // `target` must not exist, or be an empty folder.
    explicit PngFramesSink(std::filesystem::path target);
    ~PngFramesSink() override; // removes the folder of an unfinished render
    PngFramesSink(const PngFramesSink&) = delete;
    PngFramesSink& operator=(const PngFramesSink&) = delete;

    int quantumMs() const override { return 1; }
    int minimumUnits() const override { return 1; }

    void begin(int width, int height, const Palette& palette) override;
    void frame(const panel::Image& image, Rect changed, std::int64_t delayMs) override;
    void end() override;

private:
    std::filesystem::path target_;
    std::filesystem::path work_;
    std::optional<Palette> palette_;
    std::ofstream list_; // frames.txt, written as the frames come
    int count_ = 0;
    bool done_ = false;
};

} // namespace lum::render
