// lumtool render: a program as an animated GIF or as PNG frames, drawn as the
// emulator's panel shows it and timed as the sign plays it.
#include "common/display/display_width.h"
#include "common/fileio/replace_file.h"
#include "emulator/interpreter/program_file.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/now_option.h"
#include "tools/render/gif_sink.h"
#include "tools/render/png_frames_sink.h"
#include "tools/render/render.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using namespace lum::tool;
namespace render = lum::render;

// The defaults named here for width, pixel size, passes and seed are written a second time as
// literals in run, so a change to one has to be made in both places.
constexpr const char* kUsage =
    "usage: lumtool render PROGRAM (--gif FILE | --png-dir DIR) [--width W]\n"
    "         [--pixel-size 1..7] [--passes N] [--now YYYY-MM-DDTHH:MM:SS] [--seed S]\n"
    "         [--lit #RRGGBB] [--unlit #RRGGBB] [--background #RRGGBB]\n\n"
    "Plays the effect program PROGRAM (a file path) as `lumtool trace` does and draws\n"
    "every frame the sign shows as the emulator's panel looks, at the sign's speed:\n"
    "  --gif FILE      an animated GIF that loops forever (frames under 20 ms are\n"
    "                  folded into the next, delays kept to the GIF's 10 ms)\n"
    "  --png-dir DIR   numbered PNG pictures and frames.txt with each one's delay in\n"
    "                  ms; DIR must not exist or be empty\n\n"
    "  --width W         display width, a multiple of 8 from 8 to 664 (default 64)\n"
    "  --pixel-size N    the emulator's pixel size, 1..7 (default 5)\n"
    "  --passes N        passes to play (default 1)\n"
    "  --now TIME        the time information items show (default: the local time)\n"
    "  --seed S          start of the random generator, 0..4294967295 (default 1)\n"
    "  --lit, --unlit, --background #RRGGBB\n"
    "                    LED and background colours (default #FF0000, #3F0000, #000000)\n\n"
    "exit status: 0 written; 2 a wrong call, or a file that cannot be read or written\n"
    "(nothing is left under the output's name).\n";

// An option that was not given keeps the fallback, which run fills with the settings' own default
// colour. A text that parseColor refuses ends the command as a wrong call before any output is
// made.
lum::panel::Color colorOption(const Args& args, const std::string& name,
                              lum::panel::Color fallback) {
    const auto text = args.value(name);
    if (!text)
        return fallback;
    const auto c = render::parseColor(*text);
    if (!c)
        throw UsageError(name + " takes a colour #RRGGBB, not \"" + *text + "\"");
    return *c;
}

// Ctrl-C or a termination request during a render: the render stops at its
// next progress report, its files are removed, and the signal then ends the
// program as it would have.
volatile std::sig_atomic_t stopSignal = 0;

// The handler does nothing but store the number, because little else is allowed inside a signal
// handler. The progress callback in run looks at it later, on the normal path of execution.
extern "C" void noteStopSignal(int number) {
    stopSignal = number;
}

// Derives from std::runtime_error, so a handler for std::exception would catch it too. In run its
// own catch clause therefore has to stand first.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// A line on stderr, rewritten in place, once a render has taken a second.
class ProgressLine {
public:
    void update(const render::RenderProgress& p) {
        const auto now = Clock::now();
        // Nothing is printed in the first second, and after that at most one line per 200 ms. As
        // last_ starts equal to start_, the first call after a full second passes both tests.
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        shown_ = true;
        std::fprintf(stderr, "\rrendering: pass %lld, %.1f s of the sign's time, %lld frames",
                     p.passesPlayed + 1, static_cast<double>(p.simulatedMs) / 1000.0,
                     static_cast<long long>(p.framesWritten));
        std::fflush(stderr);
    }
    void done(const render::RenderResult& r) {
        // A quick render stays silent. One that took a second or more gets its summary even if no
        // progress line was ever shown.
        if (!shown_ && Clock::now() - start_ < std::chrono::seconds(1))
            return;
        // The return to the line's start overwrites the progress text. The empty string padded to
        // 20 columns wipes what a longer progress line would leave behind it.
        std::fprintf(stderr, "\rrendered: %.2f s of animation, %lld frames%20s\n",
                     static_cast<double>(r.animationMs) / 1000.0,
                     static_cast<long long>(r.framesWritten), "");
    }
    // Ends the rewritten line, so that the error message or the shell's prompt starts on a line of
    // its own.
    void abandon() {
        if (shown_)
            std::fputc('\n', stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    // Initialised from start_, which works because start_ is declared before it; swapping the two
    // would read an unset time.
    Clock::time_point last_ = start_;
    bool shown_ = false;
};

// Wrong calls throw UsageError out of this function, since all options are read before the try
// block. Failures while rendering or writing are caught and reported here. The program is read
// once before any output is created.
int run(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"--gif", "--png-dir", "--width", "--pixel-size", "--passes",
                                       "--now", "--seed", "--lit", "--unlit", "--background"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "no PROGRAM given"
                                                 : "only one PROGRAM at a time");
    const auto gif = args.value("--gif");
    const auto pngDir = args.value("--png-dir");
    // Equal answers mean that both outputs were given or neither was, and one message serves both
    // cases.
    if (gif.has_value() == pngDir.has_value())
        throw UsageError("give one of --gif FILE and --png-dir DIR");
    if ((gif && gif->empty()) || (pngDir && pngDir->empty()))
        throw UsageError("the output's name is empty");

    render::RenderSettings s;
    s.width = static_cast<int>(parseInteger("--width", args.value("--width").value_or("64"), 8,
                                            lum::display::kMaxColumns));
    // The range check alone would let 60 through; 60 % 8 is 4, so it is refused here.
    if (s.width % 8 != 0)
        throw UsageError("--width takes a multiple of 8, not " + std::to_string(s.width));
    s.pixelSizeEntry =
        static_cast<int>(parseInteger("--pixel-size", args.value("--pixel-size").value_or("5"),
                                      render::kMinPixelSizeEntry, render::kMaxPixelSizeEntry));
    s.passes = parseInteger("--passes", args.value("--passes").value_or("1"), 1, 1'000'000);
    // Parsed as a wider integer, because 4294967295 does not fit a signed 32-bit number. The range
    // is checked before the cast, so the cast loses nothing.
    s.seed = static_cast<std::uint32_t>(
        parseInteger("--seed", args.value("--seed").value_or("1"), 0, 4294967295LL));
    if (auto now = args.value("--now"))
        s.now = parseNowOption(*now);
    s.lit = colorOption(args, "--lit", s.lit);
    s.unlit = colorOption(args, "--unlit", s.unlit);
    s.background = colorOption(args, "--background", s.background);

    const std::filesystem::path path = args.positional[0];
    // This first read only finds out whether the program can be read, so that a bad path is
    // reported by name before an output is created. Its content is not kept.
    if (const auto first = lum::interpreter::readProgramFile(path); !first.ok()) {
        std::fprintf(stderr, "lumtool render: %s: cannot read: %s\n", path.string().c_str(),
                     first.problem().c_str());
        return kExitUsage;
    }
    // Read again at every pass, as the emulator does.
    auto program = [path] { return lum::interpreter::readProgramFile(path).take(); };

    ProgressLine line;
    // Throwing from the callback is how a signal leaves the render: the exception passes through
    // render::render and unwinds the sink and the output file.
    const auto progress = [&](const render::RenderProgress& p) {
        if (stopSignal != 0)
            throw Interrupted();
        line.update(p);
    };
    // A hang-up (the terminal closed) stops a render as a termination
    // request does.
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, noteStopSignal);
    // The sinks and the replacement file live inside this block, so they are destroyed before
    // either handler below runs. That matters for Interrupted, whose handler ends the process
    // without further unwinding.
    try {
        if (gif) {
            // Made before the render, so an output that cannot be written
            // is told before the render's time is spent.
            // Every failure of the output names it: "no program reads from
            // it" alone would not say which file.
            const auto naming = [&](const auto& step) {
                // Only std::system_error gets the file's name put before its text; other
                // exceptions pass through unchanged.
                try {
                    step();
                } catch (const std::system_error& e) {
                    throw std::runtime_error(*gif + ": " + e.what());
                }
            };
            // An optional, so that the file can be opened inside naming and still live on for the
            // writes and the commit.
            std::optional<lum::fileio::FileReplacement> file;
            naming([&] { file.emplace(*gif); });
            render::GifSink sink(
                [&](std::string_view bytes) { naming([&] { file->write(bytes); }); });
            const auto result = render::render(program, s, sink, progress);
            // Reached only when the whole render has succeeded. An exception before it skips the
            // commit, and the summary waits until the commit has gone through.
            naming([&] { file->commit(); });
            line.done(result);
        } else {
            render::PngFramesSink sink(*pngDir);
            const auto result = render::render(program, s, sink, progress);
            line.done(result);
        }
    } catch (const Interrupted&) {
        line.abandon();
        // Without the default action restored, raise would only call noteStopSignal again. With it
        // the process ends by the signal, so the caller sees a death by signal and not an exit
        // status; the return below counts only if raise comes back.
        std::signal(stopSignal, SIG_DFL);
        std::raise(stopSignal);
        return kExitFailed;
    } catch (const std::exception& e) {
        line.abandon();
        std::fprintf(stderr, "lumtool render: %s\n", e.what());
        return kExitUsage;
    }
    return kExitOk;
}

const CommandRegistrar reg{
    {"render", "draw a program as an animated GIF or PNG frames", kUsage, run}};

} // namespace
