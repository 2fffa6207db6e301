// lumtool render and disasm as a user calls them: the GIF against what
// `lumtool trace` reports, errors and exit codes, nothing half-written.
#include "emulator/panel/led_raster.h"
#include "tests/support/gif_decode.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace lum::test {
namespace {

// Given to both trace and render, so that the two runs start from the same moment and can be
// compared frame by frame.
constexpr const char* kNow = "--now 2011-11-17T10:20:30";

// gtest builds a new fixture for each test, so each has a folder of its own. The helpers take
// names relative to that folder.
class LumtoolRender : public ::testing::Test {
protected:
    // Runs lumtool in the test folder; stdout goes to out.txt, stderr to
    // err.txt. Returns the exit code.
    int lumtool(const std::string& args) { return shell("'" LUMTOOL_PATH "' " + args); }
    // Runs a shell command in the test folder, with the same redirections.
    int shell(const std::string& command) {
        // The redirections belong to the last command of an && list alone: in "a && b" only b's
        // output reaches the two files. The cd comes first, so out.txt and err.txt land in the
        // test folder.
        const std::string line =
            "cd '" + dir.path().string() + "' && " + command + " >out.txt 2>err.txt";
        // std::system returns a wait status, not an exit code, so it has to be taken apart before
        // it is compared.
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Each run truncates both files, so read what a command printed before starting the next one.
    std::string out() { return readFile(dir.path() / "out.txt"); }
    std::string err() { return readFile(dir.path() / "err.txt"); }
    // The string is built from an iterator pair, which keeps the zero bytes that a C string would
    // end at.
    void program(const std::vector<std::uint8_t>& bytes, const std::string& name = "p.dat") {
        writeFile(dir.path() / name, std::string(bytes.begin(), bytes.end()));
    }
    // The names at the top level only, without the contents of subfolders. They are sorted because
    // directory_iterator promises no order, and the tests compare two listings for equality.
    std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

const std::vector<std::uint8_t> kWorkedExample = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                                                  0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};

// What parseTrace makes of the trace's text: one byte per column in each frame, and the total
// playing time.
struct Trace {
    std::vector<std::vector<std::uint8_t>> frames;
    std::int64_t ms = 0; // the sign's time: frame holds and pauses
};

// Reads the text word by word. "F speed hex" adds a frame and its hold, "P ms" adds a pause, and
// any other word is passed over.
Trace parseTrace(const std::string& text) {
    Trace t;
    std::istringstream in(text);
    std::string kind;
    while (in >> kind) {
        if (kind == "F") {
            int speed = 0;
            std::string hexColumns;
            in >> speed >> hexColumns;
            std::vector<std::uint8_t> columns;
            // Two hex digits make one column, so "00FF" gives 0x00 and 0xFF. The bound i + 1
            // leaves out a lone digit at the end.
            for (std::size_t i = 0; i + 1 < hexColumns.size(); i += 2)
                columns.push_back(
                    static_cast<std::uint8_t>(std::stoi(hexColumns.substr(i, 2), nullptr, 16)));
            t.frames.push_back(columns);
            // A frame is held for 4 ms per period: speed 15 gives 5 periods, 20 ms, and speed 20
            // gives none. The cast wraps as a byte does, so speed 21 gives 255 periods, 1020 ms.
            const auto periods = static_cast<std::uint8_t>(20 - speed);
            t.ms += 4 * periods;
        } else if (kind == "P") {
            int ms = 0;
            in >> ms;
            t.ms += ms;
        }
    }
    return t;
}

// Draws one traced frame with the emulator's own rasteriser, as the image a GIF picture must
// equal. The parameter p is the LED side in pixels.
std::vector<std::uint32_t> rasterise(const std::vector<std::uint8_t>& columns, int p) {
    panel::LedRaster r;
    const int w = static_cast<int>(columns.size());
    r.setPixelSize(p);
    r.setColumnCount(w);
    r.createLeds();
    // 64 columns with p = 6 make 7 * 64 + 12 = 460 by 68 pixels, and with p = 2 they make 196 by
    // 28.
    r.resize((p + 1) * w + 2 * p, 10 * p + 8);
    // One byte per column; r.columns() must have room for all w of them, as std::copy checks
    // nothing.
    std::copy(columns.begin(), columns.end(), r.columns().begin());
    r.draw();
    return r.image().pixels;
}

// One render call, and the LED side its options should lead to: 6 when --pixel-size is left out, 2
// for --pixel-size 1.
struct RenderCall {
    std::string options; // besides the program, --gif and --now
    int ledSide;
};

// LumtoolRender is already a gtest fixture, so only the parameter interface is added to it.
class RenderMatchesTrace : public LumtoolRender,
                           public ::testing::WithParamInterface<Named<RenderCall>> {};

TEST_P(RenderMatchesTrace, GifShowsTheTracedFramesInOrderForTheSignsTime) {
    const RenderCall& c = GetParam().value;
    // The case's name picks the program: "tour" in it compiles the example, any other name uses
    // the worked example. Renaming a case can therefore change what it tests. Both branches leave
    // a cmpres8.dat for the commands below.
    if (GetParam().name.find("tour") != std::string::npos) {
        ASSERT_EQ(lumtool("compile '" LUM_EXAMPLES_DIR "/effects_tour.abc'"), 0) << err();
    } else {
        program(kWorkedExample, "cmpres8.dat");
    }
    // trace is given the width without the pixel size: "--width 64 --pixel-size 1" becomes
    // "--width 64". Without that option find returns npos, and substr keeps the whole string.
    const std::string width = c.options.substr(0, c.options.find(" --pixel-size"));
    ASSERT_EQ(lumtool("trace cmpres8.dat " + width + " " + kNow), 0) << err();
    const Trace trace = parseTrace(out());
    ASSERT_FALSE(trace.frames.empty());
    ASSERT_EQ(lumtool("render cmpres8.dat --gif out.gif " + c.options + " " + kNow), 0) << err();
    const Decoded gif = decodeGif(readFile(dir.path() / "out.gif"));
    ASSERT_FALSE(gif.pictures.empty());
    EXPECT_TRUE(gif.loops);

    // Every picture, the first included, is the rasteriser's image of a
    // traced frame, pixel for pixel, in the trace's order: the frames between
    // were folded or repeated the one before.
    std::size_t next = 0;
    // The search only moves forward, and a matched frame is used up. With traced frames A A B C
    // and pictures A B C, the matches are frames 0, 2 and 3, and frame 1 is skipped as a repeat.
    // Pictures in another order run next to the end and fail.
    for (std::size_t i = 0; i < gif.pictures.size(); ++i) {
        while (next < trace.frames.size() &&
               rasterise(trace.frames[next], c.ledSide) != gif.pictures[i])
            ++next;
        ASSERT_LT(next, trace.frames.size()) << "picture " << i << " is no later traced frame";
        ++next;
    }
    int sum = 0;
    // GIF delays are whole hundredths of a second. Web browsers commonly play delays below 2 much
    // slower than written, which would spoil the timing.
    for (int cs : gif.delaysCs) {
        EXPECT_GE(cs, 2);
        sum += cs;
    }
    // The rounding may cost 10 ms over the whole program, not per picture. For a trace of 1234 ms,
    // sums of 123 and 124 pass (4 and 6 ms off), while 122 is 14 ms off and fails.
    EXPECT_LE(std::abs(sum * 10 - trace.ms), 10) << "the sign plays " << trace.ms << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RenderMatchesTrace,
    ::testing::Values(Named<RenderCall>{"worked example at the default size", {"--width 64", 6}},
                      Named<RenderCall>{"worked example at pixel size 1",
                                        {"--width 64 --pixel-size 1", 2}},
                      Named<RenderCall>{"effects tour at 128 columns", {"--width 128", 6}}),
    caseName);

TEST_F(LumtoolRender, ColoursReachThePicture) {
    program(kWorkedExample);
    ASSERT_EQ(lumtool("render p.dat --gif out.gif --width 8 --pixel-size 1 --lit '#00FF00' "
                      "--unlit '#000040' --background '#FFFFFF'"),
              0)
        << err();
    const Decoded gif = decodeGif(readFile(dir.path() / "out.gif"));
    ASSERT_FALSE(gif.pictures.empty());
    // Collects the colours of every pixel in every picture, so a stray one in a late picture
    // counts too.
    std::set<std::uint32_t> colours;
    for (const auto& picture : gif.pictures)
        colours.insert(picture.begin(), picture.end());
    // The sets must be equal: a colour that never appears fails, and so does a fourth one, such as
    // a blend of two. '#000040' is blue 0x40, 64.
    EXPECT_EQ(colours, (std::set<std::uint32_t>{panel::Color{0, 255, 0}.pixel(),
                                                panel::Color{0, 0, 64}.pixel(),
                                                panel::Color{255, 255, 255}.pixel()}));
}

TEST_F(LumtoolRender, PngFramesAddUpToTheSignsTime) {
    program(kWorkedExample);
    ASSERT_EQ(lumtool("render p.dat --png-dir frames --width 32"), 0) << err();
    ASSERT_EQ(lumtool("trace p.dat --width 32"), 0);
    const Trace trace = parseTrace(out());
    // frames.txt is read as pairs of a name and a time in milliseconds.
    std::istringstream list(readFile(dir.path() / "frames" / "frames.txt"));
    std::string name;
    std::int64_t ms = 0, sum = 0;
    while (list >> name >> ms)
        sum += ms;
    // No tolerance here, unlike the GIF test: the list holds milliseconds, so nothing is rounded
    // to hundredths.
    EXPECT_EQ(sum, trace.ms);
}

struct BadCall {
    std::string args;
    int exitCode;
    std::string message; // a part of stderr
};

class LumtoolRenderErrors : public LumtoolRender,
                            public ::testing::WithParamInterface<Named<BadCall>> {};

// Compares the folder's listing before and after a failing call, so an output begun under any name
// at the top level shows up.
TEST_P(LumtoolRenderErrors, ExitWithTheCodeAndLeaveNothingUnderTheName) {
    const BadCall& c = GetParam().value;
    program(kWorkedExample);
    // A folder with a file in it, for the case that names it as --png-dir. folder() does not look
    // inside, so the file's content is read again at the end.
    std::filesystem::create_directory(dir.path() / "full");
    writeFile(dir.path() / "full" / "mine.txt", "keep");
    // Taken before the first lumtool call of the test, when out.txt and err.txt do not exist yet.
    // That is why they are erased from the later listing alone.
    const auto before = folder();
    EXPECT_EQ(lumtool("render " + c.args), c.exitCode);
    EXPECT_NE(err().find(c.message), std::string::npos) << err();
    auto after = folder();
    std::erase(after, "out.txt");
    std::erase(after, "err.txt");
    EXPECT_EQ(after, before);
    EXPECT_EQ(readFile(dir.path() / "full" / "mine.txt"), "keep");
}

// The values lie just outside what is accepted: pixel size 8 is one above the range, 60 is 7 * 8 +
// 4, and 2011-13 names a thirteenth month.
INSTANTIATE_TEST_SUITE_P(
    Calls, LumtoolRenderErrors,
    ::testing::Values(
        Named<BadCall>{"no output", {"p.dat", 2, "--gif FILE and --png-dir DIR"}},
        Named<BadCall>{"both outputs", {"p.dat --gif a.gif --png-dir b", 2, "one of --gif"}},
        Named<BadCall>{"pixel size 8", {"p.dat --gif a.gif --pixel-size 8", 2, "1 to 7"}},
        Named<BadCall>{"width not a multiple of 8",
                       {"p.dat --gif a.gif --width 60", 2, "multiple"}},
        Named<BadCall>{"colour without hash", {"p.dat --gif a.gif --lit FF0000", 2, "#RRGGBB"}},
        Named<BadCall>{"bad time", {"p.dat --gif a.gif --now 2011-13-01T00:00:00", 2, "--now"}},
        Named<BadCall>{"missing program",
                       {"none.dat --gif a.gif", 2, "none.dat: cannot read: not found"}},
        Named<BadCall>{"GIF into a missing folder",
                       {"p.dat --gif no/such/a.gif", 2, "lumtool render"}},
        Named<BadCall>{"frames into a folder that holds files",
                       {"p.dat --png-dir full", 2, "not an empty folder"}}),
    caseName);

// The string below holds two commands for one shell: timeout starts the render only if disasm
// succeeded, and sends it SIGINT after one second.
TEST_F(LumtoolRender, InterruptedRenderLeavesNoFrames) {
    ASSERT_EQ(lumtool("compile '" LUM_EXAMPLES_DIR "/effects_tour.abc'"), 0) << err();
    // Far more passes than a second allows.
    lumtool("disasm cmpres8.dat && timeout -s INT 1 '" LUMTOOL_PATH
            "' render cmpres8.dat --png-dir frames --passes 100000");
    // Looks for the word anywhere in a name, so a temporary folder named after the output counts
    // as well as the output itself.
    for (const std::string& name : folder())
        EXPECT_EQ(name.find("frames"), std::string::npos) << name << " was left behind";
}

// A signal and an output to try together. The test expects 124, the status timeout gives when its
// limit ran out, so a render that ends by itself within the second fails the case.
struct StopCall {
    std::string signal; // as `timeout -s` names it
    std::string output; // --gif FILE or --png-dir DIR
};

class StoppedRender : public LumtoolRender,
                      public ::testing::WithParamInterface<Named<StopCall>> {};

// A render stopped by a signal leaves neither the output nor a file or
// folder on its way to it. A hang-up (the terminal closed) stops it as a
// termination request does.
TEST_P(StoppedRender, LeavesNothingBehind) {
    const StopCall& c = GetParam().value;
    ASSERT_EQ(lumtool("compile '" LUM_EXAMPLES_DIR "/effects_tour.abc'"), 0) << err();
    // The compile run has already made out.txt and err.txt, so they are taken out of both
    // listings.
    auto before = folder();
    std::erase(before, "out.txt");
    std::erase(before, "err.txt");
    // Far more passes than a second allows.
    EXPECT_EQ(shell("timeout -s " + c.signal + " 1 '" LUMTOOL_PATH "' render cmpres8.dat " +
                    c.output + " --passes 100000"),
              124);
    auto after = folder();
    std::erase(after, "out.txt");
    std::erase(after, "err.txt");
    EXPECT_EQ(after, before);
}

// A hang-up is tried on both kinds of output, the other two signals on a GIF.
INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedRender,
    ::testing::Values(Named<StopCall>{"hang-up during frames", {"HUP", "--png-dir frames"}},
                      Named<StopCall>{"hang-up during a GIF", {"HUP", "--gif a.gif"}},
                      Named<StopCall>{"termination during a GIF", {"TERM", "--gif a.gif"}},
                      Named<StopCall>{"Ctrl-C during a GIF", {"INT", "--gif a.gif"}}),
    caseName);

// An output that cannot be written is told before the render's time is
// spent: this render would take days. The watchdog only keeps a failure from
// hanging the tests.
TEST_F(LumtoolRender, AnOutputThatCannotBeWrittenIsToldBeforeRendering) {
    ASSERT_EQ(lumtool("compile '" LUM_EXAMPLES_DIR "/effects_tour.abc'"), 0) << err();
    std::filesystem::create_directory(dir.path() / "full");
    // The first output is an existing folder, the second lies in a folder that does not exist.
    // Both must end with 2; a render killed by the watchdog would give 137 (128 + 9) instead.
    for (const char* output : {"full", "no/such/a.gif"}) {
        EXPECT_EQ(shell("timeout -s KILL 60 '" LUMTOOL_PATH
                        "' render cmpres8.dat --passes 1000000 --gif " +
                        std::string(output)),
                  2)
            << output;
        EXPECT_NE(err().find(std::string("lumtool render: ")), std::string::npos) << err();
    }
}

TEST_F(LumtoolRender, DisasmExitsOneAtAFaultAndTwoForNoFile) {
    program(kWorkedExample);
    EXPECT_EQ(lumtool("disasm p.dat"), 0);
    EXPECT_NE(out().find("humidity calibration 0"), std::string::npos) << out();
    // The first five bytes of the worked example. Offsets count from 0, so "byte 5" is the place
    // just past the last one. The text read before the fault is still listed, and the error
    // follows it on stdout.
    program({0x02, 0x01, 0x00, 0x03, 0xC4}, "cut.dat");
    EXPECT_EQ(lumtool("disasm cut.dat"), 1);
    EXPECT_NE(out().find("text \"Д\"\nerror at byte 5: the program ends inside the output effect"),
              std::string::npos)
        << out();
    // A missing file and a missing argument both give 2, which keeps them apart from a faulty
    // program's 1.
    EXPECT_EQ(lumtool("disasm none.dat"), 2);
    EXPECT_EQ(lumtool("disasm"), 2);
}

} // namespace
} // namespace lum::test
