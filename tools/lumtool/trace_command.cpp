// lumtool trace: plays an effect program headless and prints every frame,
// pause and end of pass.
#include "common/display/display_width.h"
#include "common/encoding/hex.h"
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/program_file.h"
#include "emulator/interpreter/simulated_host.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/now_option.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using namespace lum::tool;
using lum::interpreter::SimulatedHost;

constexpr const char* kUsage =
    "usage: lumtool trace PROGRAM [--width W] [--passes N] [--now YYYY-MM-DDTHH:MM:SS] "
    "[--seed S]\n\n"
    "Plays the effect program PROGRAM (a file path) with a simulated clock and prints,\n"
    "one a line:\n"
    "  F x HEX   a frame shown with speed x; HEX is the first W screen columns\n"
    "  P ms      a pause of ms milliseconds\n"
    "  E         an end of pass\n\n"
    "  --width W     display width, a multiple of 8 from 8 to 664 (default 64)\n"
    "  --passes N    passes to play (default 1)\n"
    "  --now TIME    the time information items show (default: the local time)\n"
    "  --seed S      start of the random generator, 0..4294967295 (default 1)\n";

// Turns the engine's events into text lines. Each method builds its line in line_, whose storage
// is reused from frame to frame, and ends with put.
class TraceOutput {
public:
    void frame(std::uint8_t speed, std::span<const std::uint8_t> columns) {
        line_ = "F " + std::to_string(speed) + ' ';
        for (std::uint8_t b : columns)
            lum::encoding::appendHex(line_, b);
        put();
    }
    void pause(int ms) {
        line_ = "P " + std::to_string(ms);
        put();
    }
    void endOfPass() {
        line_ = "E";
        put();
    }

private:
    // Throws on a short write, which leaves through the host callbacks and ends the run. As stdout
    // is buffered, an error may also surface only at the flush in run.
    void put() {
        line_ += '\n';
        if (std::fwrite(line_.data(), 1, line_.size(), stdout) != line_.size())
            throw std::runtime_error("cannot write the trace");
    }
    std::string line_;
};

int run(const std::vector<std::string>& argv) {
    const Args args = parseArgs(argv, {"--width", "--passes", "--now", "--seed"});
    if (args.positional.size() != 1)
        throw UsageError("give one PROGRAM file");
    const std::filesystem::path path = args.positional[0];
    // Two checks: the range refuses 4, and the test below refuses 60, which lies in range but is
    // no multiple of 8. 64 passes both.
    const int width = static_cast<int>(parseInteger("--width", args.value("--width").value_or("64"),
                                                    8, lum::display::kMaxColumns));
    if (width % 8 != 0)
        throw UsageError("--width takes a multiple of 8, not " + std::to_string(width));
    const long long passes =
        parseInteger("--passes", args.value("--passes").value_or("1"), 1, 1'000'000'000);
    // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
    const auto seed = static_cast<std::uint32_t>(
        parseInteger("--seed", args.value("--seed").value_or("1"), 0, 4294967295LL));

    // This first read is only a test, and its content is dropped. Without it a mistyped path would
    // play as an empty program and look like a success, because the host's own reads below report
    // no error.
    if (const auto first = lum::interpreter::readProgramFile(path); !first.ok()) {
        std::fprintf(stderr, "lumtool trace: %s: cannot read: %s\n", path.string().c_str(),
                     first.problem().c_str());
        return kExitUsage;
    }

    // The program is read again at every pass, as the emulator does; a file
    // that has become unreadable plays as a lone end marker.
    SimulatedHost host([path] { return lum::interpreter::readProgramFile(path).take(); }, seed);
    if (auto now = args.value("--now"))
        host.fixedTime = parseNowOption(*now);
    lum::interpreter::Engine engine(host, lum::effects::standardEffects(), width);

    // The callbacks hold out, played, passes and engine by reference, so these must stay alive
    // until engine.run returns.
    TraceOutput out;
    long long played = 0;
    host.onFrame = [&](std::uint8_t speed, std::span<const std::uint8_t> columns) {
        out.frame(speed, columns);
    };
    host.onPause = [&](int ms) { out.pause(ms); };
    // Ends the run, which has no pass limit of its own here. With --passes 2 the first call makes
    // played 1 and play goes on; the second makes it 2 and asks the engine to stop, after that
    // pass's E line is written.
    host.onPassEnd = [&] {
        out.endOfPass();
        if (++played == passes)
            engine.requestStop();
    };
    // Must come before run and not after the callbacks start, or it could wipe out the stop they
    // request.
    engine.clearStop();
    engine.run();
    // Writes out what stdio still holds, so that a trace cut short by a full disk ends as an error
    // and not with kExitOk.
    if (std::fflush(stdout) != 0)
        throw std::runtime_error("cannot write the trace");
    return kExitOk;
}

// Constructed during static initialisation, before main; nothing else in here refers to run.
const CommandRegistrar reg{
    {"trace", "play an effect program headless and print its frames", kUsage, run}};

} // namespace
