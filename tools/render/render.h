#pragma once

#include "emulator/fonts/fonts.h"
#include "emulator/interpreter/simulated_host.h"
#include "emulator/panel/led_raster.h"
#include "emulator/panel/panel_geometry.h"
#include "tools/render/frame_sink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// Plays an effect program with the simulated host of `lumtool trace` and
// draws every frame the sign shows with the emulator's LED rasteriser, timed
// by the simulated clock, into a FrameSink (a GIF, PNG pictures).
namespace lum::render {

// The panel's geometry is the emulator window's.
using panel::kDefaultPixelSizeEntry;
using panel::kMaxPixelSizeEntry;
using panel::kMinPixelSizeEntry;
using panel::ledSide;
using panel::panelHeight;
using panel::panelWidth;

struct RenderSettings {
    int width = 64; // display width W: 8..664, a multiple of 8
    int pixelSizeEntry = kDefaultPixelSizeEntry;
    long long passes = 1;
    std::optional<fonts::LocalTime> now; // the local time when empty
    std::uint32_t seed = 1;
    panel::Color lit = panel::kDefaultLedOnColor;
    panel::Color unlit = panel::kDefaultLedOffColor;
    panel::Color background = panel::kDefaultLedBackColor;
};

struct RenderProgress {
    long long passesPlayed = 0;
    std::int64_t simulatedMs = 0; // the sign's time so far
    std::int64_t framesShown = 0; // frames the sign showed
    std::int64_t framesWritten = 0;
};

struct RenderResult {
    std::int64_t simulatedMs = 0; // how long the sign plays the passes
    std::int64_t animationMs = 0; // the sum of the written delays
    std::int64_t framesShown = 0;
    std::int64_t framesWritten = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

using ProgressCallback = std::function<void(const RenderProgress&)>;

// Plays `settings.passes` passes. The panel shows its unlit LEDs until the
// first frame, as the emulator's does. Throws what the sink throws.
RenderResult render(interpreter::SimulatedHost::ProgramSource program,
                    const RenderSettings& settings, FrameSink& sink,
                    const ProgressCallback& progress = {});

// The rectangle of the panel's image that differs between two frames of
// column bytes, found from the columns and rows that changed.
Rect changedRect(const panel::LedRaster& raster, std::span<const std::uint8_t> before,
                 std::span<const std::uint8_t> after);

// "#RRGGBB" (hex digits of either case); no value otherwise.
std::optional<panel::Color> parseColor(std::string_view text);

} // namespace lum::render
