/*
 * Plays short byte programs on a simulated host and checks the recorded events: frames, pauses and
 * ends of pass, with their times. A program is loaded as a pass starts, its records run in order,
 * and the pass closes with the text state back at its defaults while the screen stays. Programs
 * that fail to load or run out of bytes still end their pass, and after a stop request the rest of
 * the pass runs unseen.
 */
#include "emulator/fonts/fonts.h"
#include "tests/interpreter/player.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::testing {
namespace {

std::vector<char> kinds(const std::vector<Event>& events) {
    std::vector<char> k;
    for (const Event& e : events)
        k.push_back(e.kind);
    return k;
}

Bytes glyph(int font, std::uint8_t ch) {
    Bytes g;
    for (int c = 0; c < fonts::fontWidth(font); ++c)
        g.push_back(fonts::glyphColumn(font, ch, c));
    return g;
}

// 02 01 | 00 03 C4 E0 00 | 1F 03 | 01 02 00 | 03 00 00
const Bytes kWorkedExample = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                              0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};

TEST(WorkedExample, RunsInPausesAndShiftsOutEveryPass) {
    Player p(kWorkedExample);
    p.play(2);
    // 78 events a pass: two characters of 6 columns give 12 frames, then come one pause, 64 frames
    // of clearing and the end.
    ASSERT_EQ(p.events.size(), 2u * (12 + 1 + 64 + 1));
    for (int pass = 0; pass < 2; ++pass) {
        const auto* e = &p.events[static_cast<std::size_t>(pass) * 78];
        for (int f = 0; f < 12; ++f) {
            EXPECT_EQ(e[f].kind, 'F');
            EXPECT_EQ(e[f].value, 19);
            // For f = 11 the next event is the pause, which starts once the last frame's period is
            // over.
            EXPECT_EQ(e[f + 1].time - e[f].time, 4) << "one 4 ms period per frame";
        }
        EXPECT_EQ(e[12].kind, 'P');
        EXPECT_EQ(e[12].value, 1000);
        EXPECT_EQ(e[13].time - e[12].time, 1000);
        for (int f = 13; f < 13 + 64; ++f)
            EXPECT_EQ(e[f].kind, 'F');
        EXPECT_EQ(e[77].kind, 'E');
    }
    EXPECT_EQ(p.screen(), Bytes(64, 0)) << "the clear shifted everything out";
}

TEST(WorkedExample, PlacesTheCharactersAtTheRightEdgeAndShiftsThemLeft) {
    // The same program with A and Б, whose glyphs are fixed.
    Bytes bytes = kWorkedExample;
    // Bytes 4 and 5 of the example are its two characters.
    bytes[4] = 0x41;
    bytes[5] = 0xC1;
    Player p(bytes);
    p.play();
    const auto frames = p.frames();
    Bytes text = glyph(1, 0x41);
    const Bytes b = glyph(1, 0xC1);
    text.insert(text.end(), b.begin(), b.end());
    Bytes expected(64, 0);
    std::copy(text.begin(), text.end(), expected.end() - 12);
    EXPECT_EQ(frames[11].columns, expected);
    EXPECT_EQ(frames[0].columns[63], text[0]);
    // First frame of the clear: one column to the left.
    Bytes shifted(expected.begin() + 1, expected.end());
    shifted.push_back(0);
    // frames() leaves out the pause, so the clear starts at index 12.
    EXPECT_EQ(frames[12].columns, shifted);
}

TEST(Passes, StateIsResetButTheScreenIsKept) {
    // Speed 5 set after the effect holds only until the end of the pass.
    Player p(program({output(3, {{0x41}}), {0x1E, 0x05}}));
    p.play(2);
    const auto frames = p.frames();
    // The character has 6 columns in font 1, so two passes give 12 frames. Had speed 5 outlived
    // the first pass, frames 6 to 11 would carry 5.
    ASSERT_EQ(frames.size(), 12u);
    for (const Event& f : frames)
        EXPECT_EQ(f.value, 19);
    // The second pass starts from the first pass's last picture.
    Bytes first = frames[5].columns;
    Bytes next(first.begin() + 1, first.end());
    next.push_back(frames[0].columns[63]);
    EXPECT_EQ(frames[6].columns, next);
}

TEST(Passes, TopLevelSettingsChangeStateWithoutDrawing) {
    Player p(program({{0x1E, 0x05, 0x1D, 0x00, 0x1F, 0x02}, output(3, {{0x41}})}));
    p.play();
    ASSERT_EQ(kinds(p.events),
              (std::vector<char>{'P', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'E'}));
    EXPECT_EQ(p.events[0].value, 500);
    EXPECT_EQ(p.events[1].value, 5) << "speed 5 set at the top level";
    // Speed 5 holds a frame for 15 periods of 4 ms where the default 19 holds it for one; 20 less
    // the speed fits both.
    EXPECT_EQ(p.events[2].time - p.events[1].time, 15 * 4);
    EXPECT_EQ(p.frames().size(), 8u) << "font 0 is 8 columns wide";
}

TEST(Passes, ClearRecordSettingsApplyAfterTheClear) {
    // Clear 1, then speed 7, pause 0, an ignored byte, font 0.
    Player p(program(
        {{0x01, 0x01, 0x1E, 0x07, 0x1F, 0x00, 0x44, 0x1D, 0x00, 0x00}, output(3, {{0x41}})}));
    p.play();
    ASSERT_EQ(p.events[0].kind, 'F');
    // The clear's one frame still has speed 19, and the pause comes after it. The 0x00 right
    // behind 0x1D is the font number and does not end the record; the next one does.
    EXPECT_EQ(p.events[0].value, 19);
    EXPECT_EQ(p.events[1].kind, 'P');
    EXPECT_EQ(p.events[1].value, 100);
    EXPECT_EQ(p.frames().size(), 1u + 8u);
    EXPECT_EQ(p.frames().back().value, 7);
}

struct LoadCase {
    const char* name;
    std::optional<Bytes> file;
    bool valid;
};
LUM_TEST_NAMED_ROWS(LoadCase)

class Loading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loading, InvalidProgramsBecomeALoneEndMarker) {
    const LoadCase& c = GetParam();
    interpreter::SimulatedHost host([&] { return c.file; });
    interpreter::Machine m(host, 64);
    // Going to position 0 loads the program. A rejected one is replaced by the single byte 0x03,
    // so the machine still has an end marker to run into.
    m.seekProgram(0);
    if (c.valid)
        EXPECT_EQ(Bytes(m.image().begin(), m.image().end()), *c.file);
    else
        EXPECT_EQ(Bytes(m.image().begin(), m.image().end()), Bytes{0x03});
    EXPECT_EQ(m.position(), 0u);
}

// The shortest program that is kept has 3 bytes: the end marker and the two bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Programs, Loading,
    ::testing::Values(LoadCase{"Missing", std::nullopt, false}, LoadCase{"Empty", Bytes{}, false},
                      LoadCase{"TwoBytes", Bytes{0x03, 0x00}, false},
                      LoadCase{"NoEndMarker", Bytes{0x02, 0x01, 0x04, 0x00, 0x00}, false},
                      LoadCase{"ShortestValid", Bytes{0x03, 0x10, 0x20}, true},
                      LoadCase{"LeadInOnly", Bytes{0x02, 0x01, 0x03, 0x00, 0x00}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loading, ReloadsAtEveryPassSoANewProgramPlaysAtTheNextPass) {
    int loads = 0;
    const Bytes good = program({output(0, {{0x41}})});
    interpreter::SimulatedHost host([&]() -> std::optional<Bytes> {
        ++loads;
        // Loads 1 and 2 give nothing, so two passes end without a frame; load 3 brings one
        // character, which output 0 draws in a single frame. The fourth event is then the end of
        // the third pass, and that stops the run.
        return loads < 3 ? std::nullopt : std::optional<Bytes>(good);
    });
    interpreter::Engine engine(host, effects::standardEffects(), 64);
    std::vector<char> seen;
    host.onFrame = [&](std::uint8_t, std::span<const std::uint8_t>) { seen.push_back('F'); };
    host.onPassEnd = [&] {
        seen.push_back('E');
        if (seen.size() == 4)
            engine.requestStop();
    };
    engine.run();
    EXPECT_EQ(seen, (std::vector<char>{'E', 'E', 'F', 'E'}));
}

struct CutCase {
    const char* name;
    Bytes bytes;
    std::vector<char> events;
};
LUM_TEST_NAMED_ROWS(CutCase)

class ReadingPastTheEnd : public ::testing::TestWithParam<CutCase> {};

TEST_P(ReadingPastTheEnd, EndsThePassWithoutFurtherFrames) {
    Player p(GetParam().bytes);
    // The second pass must repeat the first, so nothing of the cut pass may be left over except
    // the screen.
    p.play(2);
    EXPECT_EQ(kinds(p.events), GetParam().events);
    EXPECT_EQ(p.engine.machine().state(), interpreter::TextState{});
}

// An end marker counts only where a new item is expected: the 16-column picture takes 03 00 00 as
// its columns, and in the last case 0x1E takes 0x03 as its argument.
INSTANTIATE_TEST_SUITE_P(
    CutPrograms, ReadingPastTheEnd,
    ::testing::Values(
        // A picture of 16 columns of which 3 bytes exist: three frames.
        CutCase{"RunningPicture",
                {0x02, 0x01, 0x00, 0x03, 0x02, 0x00, 0x10, 0x03, 0x00, 0x00},
                {'F', 'F', 'F', 'E', 'F', 'F', 'F', 'E'}},
        // Measuring reaches the end before anything is drawn.
        CutCase{"MeasuredPicture",
                {0x02, 0x01, 0x00, 0x02, 0x02, 0x00, 0x10, 0x03, 0x00, 0x00},
                {'E', 'E'}},
        CutCase{
            "ClearTail", {0x02, 0x01, 0x01, 0x01, 0x05, 0x03, 0x00, 0x00}, {'F', 'E', 'F', 'E'}},
        CutCase{"TopLevelOperand", {0x02, 0x01, 0x1E, 0x03, 0x00, 0x1F}, {'E', 'E'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stop, LeadInOnlyProgramIdlesAndStopEndsRunAtOnce) {
    Player p({0x02, 0x01, 0x03, 0x00, 0x00});
    // run() is called directly because play() would first clear the stop.
    p.engine.requestStop();
    p.engine.run();
    EXPECT_EQ(kinds(p.events), std::vector<char>{'E'});
    EXPECT_EQ(p.host.nowMilliseconds(), 0);
}

TEST(Stop, TheRestOfThePassRunsThroughWithoutDrawingOrWaiting) {
    // Speed 3 is in force when the stop comes; the pass still ends with the
    // state reset.
    Player p(program({{0x1E, 0x03}, output(3, {{0x41, 0x41}}), {0x1F, 0x11}, clear(2)}));
    // The window's Stop arrives while the second frame is held.
    p.host.onMessages = [&] {
        if (p.frames().size() < 2)
            return false;
        p.engine.requestStop();
        return true;
    };
    // 100 passes are asked for, so the single E shows that the stop ended the run and not the pass
    // count.
    p.play(100);
    EXPECT_EQ(kinds(p.events), (std::vector<char>{'F', 'F', 'E'}));
    EXPECT_EQ(p.events[2].time, p.events[1].time) << "no hold, no pause after the stop";
    EXPECT_EQ(p.engine.machine().state(), interpreter::TextState{});
    EXPECT_EQ(p.screen(), Bytes(64, 0)) << "the clear still ran, unseen";
}

TEST(Stop, EndsALongPauseAtOnce) {
    Player p(program({{0x1F, 0x11}, output(0, {{0x41}})}));
    // The window's Stop arrives while the pause handles messages.
    p.host.onMessages = [&] {
        // The pause is recorded as it begins, so the first event means that the wait is under way.
        if (p.events.empty())
            return false;
        p.engine.requestStop();
        return true;
    };
    p.play(100);
    // None of the pause was waited out, and the character behind it gave no frame.
    EXPECT_EQ(p.host.nowMilliseconds(), 0);
    EXPECT_EQ(kinds(p.events), (std::vector<char>{'P', 'E'}));
}

} // namespace
} // namespace lum::testing
