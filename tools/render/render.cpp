/*
 * Plays a program on a simulated host and passes what the panel shows to a frame sink. While the
 * engine runs, the host's frame callback gives the columns and the simulated time to the timeline,
 * which merges and times them. For each frame the timeline settles, its callback draws the raster
 * and gives the sink the image with the rectangle that changed. The callback at the end of a pass
 * stops the engine when enough passes are played. The timeline must be finished before the sink is
 * ended, because finishing still emits a frame.
 */
#include "tools/render/render.h"

#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "tools/render/frame_timeline.h"

#include <algorithm>

namespace lum::render {
namespace {

// Progress is told at every end of pass and after this many frames.
constexpr std::int64_t kProgressFrames = 1024;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Accepts exactly "#" and six hex digits in either case: "#FF8000" gives 255, 128, 0. Anything
// else gives no colour.
std::optional<panel::Color> parseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint8_t v[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
        const int lo = hexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return panel::Color{v[0], v[1], v[2]};
}

// Finds the smallest image rectangle around the LEDs that differ. Each byte is one column of eight
// LEDs with the top row in bit 7, so XOR leaves the changed rows, and rows collects them over all
// columns. Columns 3 and 5 differing by 0x10 and 0x04 give rows 0x14, top 3 and bottom 5.
Rect changedRect(const panel::LedRaster& raster, std::span<const std::uint8_t> before,
                 std::span<const std::uint8_t> after) {
    const std::size_t n = std::min(before.size(), after.size());
    std::size_t first = n;
    std::size_t last = 0;
    std::uint8_t rows = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t diff = before[i] ^ after[i];
        if (diff == 0)
            continue;
        first = std::min(first, i);
        last = i;
        rows |= diff;
    }
    // No column differed: the rectangle is empty, and a sink has to cope with that.
    if (first == n)
        return {};
    int top = 0;
    // Ends within the eight bits, as rows has at least one bit set here.
    while ((rows & (0x80 >> top)) == 0)
        ++top;
    int bottom = 7;
    while ((rows & (0x80 >> bottom)) == 0)
        --bottom;
    const int p = raster.pixelSize();
    const panel::Image& image = raster.image();
    // The clamps keep the rectangle inside the image where an LED reaches past its edge.
    const int x0 = std::max(raster.columnX(static_cast<int>(first)), 0);
    const int x1 = std::min(raster.columnX(static_cast<int>(last)) + p, image.width);
    const int y0 = std::max(raster.rowY(top), 0);
    const int y1 = std::min(raster.rowY(bottom) + p, image.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

RenderResult render(interpreter::SimulatedHost::ProgramSource program,
                    const RenderSettings& settings, FrameSink& sink,
                    const ProgressCallback& progress) {
    const int w = settings.width;
    const int p = ledSide(settings.pixelSizeEntry);
    panel::LedRaster raster;
    raster.setPixelSize(p);
    raster.setColumnCount(w);
    raster.setLedOnColor(settings.lit);
    raster.setLedOffColor(settings.unlit);
    raster.setLedBackColor(settings.background);
    raster.createLeds();
    raster.resize(panelWidth(p, w), panelHeight(p));

    RenderResult result;
    // Read back from the raster once it has been resized, so the sink is told the size of the
    // image it will really get.
    result.imageWidth = raster.image().width;
    result.imageHeight = raster.image().height;
    sink.begin(result.imageWidth, result.imageHeight,
               Palette(settings.lit, settings.unlit, settings.background));

    // The columns of the frame written last; the next is encoded as what
    // differs from them.
    std::vector<std::uint8_t> written(static_cast<std::size_t>(w), 0);
    FrameTimeline timeline({sink.quantumMs(), sink.minimumUnits()},
                           [&](std::span<const std::uint8_t> columns, std::int64_t ms) {
                               // Compared with the frame last written, not the one last shown, as
                               // the timeline may have folded frames in between. The first frame
                               // has nothing under it and covers the whole image.
                               const Rect changed =
                                   result.framesWritten == 0
                                       ? Rect{0, 0, result.imageWidth, result.imageHeight}
                                       : changedRect(raster, written, columns);
                               std::copy(columns.begin(), columns.end(), raster.columns().begin());
                               raster.draw();
                               sink.frame(raster.image(), changed, ms);
                               // Updated only after the comparison above has used the old columns.
                               std::copy(columns.begin(), columns.end(), written.begin());
                               ++result.framesWritten;
                           });

    interpreter::SimulatedHost host(std::move(program), settings.seed);
    host.fixedTime = settings.now;
    interpreter::Engine engine(host, effects::standardEffects(), w);

    RenderProgress state;
    const auto tell = [&] {
        if (!progress)
            return;
        state.simulatedMs = host.nowMilliseconds();
        state.framesShown = result.framesShown;
        state.framesWritten = result.framesWritten;
        progress(state);
    };
    // The panel shows its unlit LEDs until the program draws.
    timeline.frame(0, written);
    // framesShown counts what the program draws, framesWritten what the timeline lets through, so
    // the two can differ.
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t> columns) {
        timeline.frame(host.nowMilliseconds(), columns);
        if (++result.framesShown % kProgressFrames == 0)
            tell();
    };
    host.onPassEnd = [&] {
        // The stop is requested from inside the run, at the end of the last wanted pass, and that
        // pass is still reported.
        if (++state.passesPlayed >= settings.passes)
            engine.requestStop();
        tell();
    };
    engine.clearStop();
    engine.run();

    result.simulatedMs = host.nowMilliseconds();
    // The last picture lasts until the clock's final reading. Only after this does emittedMs()
    // cover the whole animation: with a 10 ms quantum, a play of 1234 ms gives 1230.
    timeline.finish(result.simulatedMs);
    result.animationMs = timeline.emittedMs();
    sink.end();
    return result;
}

} // namespace lum::render
