/*
 * Runs output effects through the player and compares their frames, speeds and final pictures with
 * hand-built ones. Many texts are picture items with numbered columns, so a screen tells which
 * text columns survived and where they stand. Tables cover placement, long texts and empty texts;
 * other tests deal with how effects read a text, since speed and pause items take effect at
 * different moments in different effects. Records in one program share that state, so several
 * tests add a second output to see what the first one left behind.
 */
#include "emulator/fonts/fonts.h"
#include "tests/interpreter/player.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

namespace lum::testing {
namespace {

// Screen of `width` columns holding `text` from column `start`, `fill`
// elsewhere.
Bytes placed(const Bytes& text, int start, int width = 64, std::uint8_t fill = 0) {
    Bytes s(static_cast<std::size_t>(width), fill);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto j = static_cast<std::size_t>(start) + i;
        if (j < s.size())
            s[j] = text[i];
    }
    return s;
}

std::vector<int> speeds(const std::vector<Event>& frames) {
    std::vector<int> v;
    for (const Event& f : frames)
        v.push_back(f.value);
    return v;
}

struct Placement {
    const char* name;
    std::uint8_t index;
    std::size_t frames;
    // 59 is 64 - 5, flush right. Centring leaves 59 blanks, an odd number, and the extra one goes
    // to the left: 30 before the text and 29 after it.
    int start; // where the five-column text ends up on 64 columns
};
LUM_TEST_NAMED_ROWS(Placement)

class OutputEffect : public ::testing::TestWithParam<Placement> {};

TEST_P(OutputEffect, PlacesAFiveColumnTextWithItsFrames) {
    const Placement& c = GetParam();
    const Bytes text = numbered(5);
    Player p(program({output(c.index, {picture(text)})}));
    p.play();
    const auto frames = p.frames();
    EXPECT_EQ(frames.size(), c.frames);
    EXPECT_EQ(p.screen(), placed(text, c.start));
    for (const Event& f : frames)
        EXPECT_EQ(f.value, 19);
}

// Running text takes a frame per text column, here 5. PushedOutFromCentre brings in two columns a
// frame, so five need 3, while PushedInToCentre crosses half the screen in 32 frames even for an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Indexes, OutputEffect,
    ::testing::Values(
        Placement{"ShownLeft", 0, 1, 0}, Placement{"ShownRight", 1, 1, 59},
        Placement{"ShownCentred", 2, 1, 30}, Placement{"RunsInLeft", 3, 5, 59},
        Placement{"RunsInRight", 4, 5, 0}, Placement{"SlidesDown", 5, 8, 30},
        Placement{"SlidesUp", 6, 8, 30}, Placement{"PushedOutFromCentre", 7, 3, 30},
        Placement{"PushedInToCentre", 8, 32, 30}, Placement{"UncoveredFromLeft", 9, 64, 30},
        Placement{"UncoveredFromRight", 10, 64, 30}, Placement{"UncoveredFromTop", 11, 8, 30},
        Placement{"UncoveredFromBottom", 12, 8, 30}, Placement{"UncoveredByRandomDots", 13, 8, 30},
        Placement{"UncoveredByRandomColumns", 14, 64, 30},
        Placement{"UncoveredByRandomRows", 15, 8, 30}, Placement{"AshFromLeft", 16, 71, 30},
        Placement{"AshFromRight", 17, 71, 30}, Placement{"StretchedFromCentre", 18, 64, 30},
        Placement{"IndexTwentyIsShownLeft", 20, 1, 0}, Placement{"Index255IsShownLeft", 255, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, CentredKeepsTheOldPictureButComposedEffectsDoNot) {
    const Bytes text = numbered(5);
    // Effect 2 writes over the five columns of the text and leaves 0xFF around them. Effect 9
    // composes a whole screen with blanks beside the text, so the old picture is gone.
    Player centred(program({output(2, {picture(text)})}));
    centred.withScreen(Bytes(64, 0xFF)).play();
    EXPECT_EQ(centred.screen(), placed(text, 30, 64, 0xFF));
    Player uncovered(program({output(9, {picture(text)})}));
    uncovered.withScreen(Bytes(64, 0xFF)).play();
    EXPECT_EQ(uncovered.screen(), placed(text, 30));
}

struct LongText {
    const char* name;
    std::uint8_t index;
    int length;
    // A text five columns too long, 69, loses 3 at the left and 2 at the right when centred, so
    // column 4 comes first. Running text differs by direction: of 74 columns effect 3 ends on 11
    // to 74, effect 4 on 1 to 64.
    int firstShown; // number of the text column at column 0
};
LUM_TEST_NAMED_ROWS(LongText)

class LongTexts : public ::testing::TestWithParam<LongText> {};

TEST_P(LongTexts, ShowTheirPartThatFits) {
    const LongText& c = GetParam();
    Player p(program({output(c.index, {picture(numbered(c.length))})}));
    p.play();
    Bytes expected;
    for (int i = 0; i < 64; ++i)
        expected.push_back(static_cast<std::uint8_t>(c.firstShown + i));
    EXPECT_EQ(p.screen(), expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, LongTexts,
                         ::testing::Values(LongText{"LeftDropsTheEnd", 0, 74, 1},
                                           LongText{"RightDropsTheFirstTen", 1, 74, 11},
                                           LongText{"CentredCutsThreeLeftTwoRight", 2, 69, 4},
                                           LongText{"ComposedCutsThreeLeftTwoRight", 9, 69, 4},
                                           LongText{"CentredCutsEvenExcessEqually", 2, 68, 3},
                                           LongText{"RunningLeftEndsWithTheLastColumns", 3, 74, 11},
                                           LongText{"RunningRightEndsWithTheFirstColumns", 4, 74,
                                                    1},
                                           LongText{"PushedInShowsTheMiddle", 8, 74, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunningRight, FramesUseTheSpeedWhereTheirColumnStands) {
    // Columns 1 and 2 at speed 19, then speed 5 for columns 3 and 4; the
    // later columns enter first.
    Player p(program({output(4, {picture({1, 2}), {0x1E, 0x05}, picture({3, 4})})}));
    p.play();
    // Column 4 enters first and is pushed right by 3, 2 and 1, so the frames meet the speeds in
    // reverse: 5 for columns 4 and 3, 19 for 2 and 1.
    EXPECT_EQ(speeds(p.frames()), (std::vector<int>{5, 5, 19, 19}));
    EXPECT_EQ(p.frames()[0].columns, placed({4}, 0));
    EXPECT_EQ(p.screen(), placed({1, 2, 3, 4}, 0));
}

TEST(Split, FramesUseTheSpeedTheTextLeaves) {
    for (std::uint8_t index : {7, 8}) {
        Player p(program({output(index, {picture({1, 2}), {0x1E, 0x05}, picture({3, 4})})}), 8);
        p.play();
        // The first two columns stand before the speed item, yet no frame has speed 19: the text
        // is read to its end before a frame is shown.
        const auto frames = p.frames();
        EXPECT_EQ(speeds(frames), std::vector<int>(frames.size(), 5)) << int(index);
    }
}

TEST(Split, PushedInOnEightColumns) {
    Player p(program({output(8, {picture({0xAA, 0xBB})})}), 8);
    p.withScreen({1, 2, 3, 4, 5, 6, 7, 8}).play();
    const auto frames = p.frames();
    ASSERT_EQ(frames.size(), 4u);
    // The halves of the old picture are pushed towards the centre, so 4 and 5 drop out first. Once
    // the text has entered, blanks follow it, and after 8 / 2 = 4 frames 0xAA and 0xBB meet in the
    // middle.
    EXPECT_EQ(frames[0].columns, (Bytes{0xAA, 1, 2, 3, 6, 7, 8, 0xBB}));
    EXPECT_EQ(frames[1].columns, (Bytes{0, 0xAA, 1, 2, 7, 8, 0xBB, 0}));
    EXPECT_EQ(p.screen(), (Bytes{0, 0, 0, 0xAA, 0xBB, 0, 0, 0}));
}

TEST(Split, PushedOutFromTheCentreMovesTheOldPictureOutwards) {
    Player p(program({output(7, {picture({0xA1, 0xA2, 0xA3, 0xA4})})}), 8);
    p.withScreen({1, 2, 3, 4, 5, 6, 7, 8}).play();
    const auto frames = p.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].columns, (Bytes{2, 3, 4, 0xA1, 0xA4, 5, 6, 7}));
    EXPECT_EQ(p.screen(), (Bytes{3, 4, 0xA1, 0xA2, 0xA3, 0xA4, 5, 6}));
}

TEST(Pauses, WhatAPauseItemDoesInEachFamily) {
    const Bytes text = picture({1});
    const Bytes pause{0x1F, 0x00};
    struct Row {
        std::uint8_t index;
        std::vector<char> events;
    };
    // F is a frame, P a pause and E the end. Effects 0 to 3 show what stands before the pause,
    // wait, and go on; effect 4 skips the pause and keeps one frame per column, and effect 9
    // uncovers its 8 columns without stopping.
    for (const Row& r :
         {Row{0, {'F', 'P', 'F', 'E'}}, Row{1, {'F', 'P', 'F', 'E'}}, Row{2, {'F', 'P', 'F', 'E'}},
          Row{3, {'F', 'P', 'F', 'E'}}, Row{4, {'F', 'F', 'E'}},
          Row{9, {'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'E'}}}) {
        Player p(program({output(r.index, {text, pause, text})}), 8);
        p.play();
        std::vector<char> kinds;
        for (const Event& e : p.events)
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, r.events) << int(r.index);
    }
}

TEST(StateItems, ApplyBeyondTheRightEdge) {
    // The 70 columns overrun the 64 of the screen, but the speed item behind them still has to be
    // read: the next record runs in at 7.
    Player p(program({output(0, {picture(numbered(70)), {0x1E, 0x07}}), output(3, {{0x41}})}));
    p.play();
    EXPECT_EQ(p.frames().back().value, 7);
}

// Effects 4, 7 and 8 read their text once per frame. A text whose colour,
// font and speed change mid-way and which holds a pause item: 2 picture
// columns at speed 19, then at speed 5 an inverted '-' of font 1 (6 columns),
// a '-' of font 0 (8 columns) and a picture column, then speed 7.
Bytes mixedText() {
    Bytes t = picture({0xA1, 0xA2});
    for (const Bytes& item : {Bytes{0x1E, 0x05, 0x1F, 0x00, 0x01, 0x01, 0x2D, 0x01, 0x00},
                              Bytes{0x1D, 0x00, 0x2D}, picture({0xA3}), Bytes{0x1E, 0x07}})
        t.insert(t.end(), item.begin(), item.end());
    return t;
}

Bytes mixedColumns() {
    Bytes c{0xA1, 0xA2};
    for (int i = 0; i < 6; ++i)
        c.push_back(static_cast<std::uint8_t>(~fonts::glyphColumn(1, 0x2D, i)));
    for (int i = 0; i < 8; ++i)
        c.push_back(fonts::glyphColumn(0, 0x2D, i));
    c.push_back(0xA3);
    return c;
}

TEST(ReReadingEffects, StateItemsAndPausesAsInEveryReading) {
    const Bytes text = mixedColumns(); // 17 columns
    Bytes old;
    for (int i = 0; i < 24; ++i)
        old.push_back(static_cast<std::uint8_t>(0x10 + i));
    // Effect 4 pushes the old picture right by the 17 text columns, so 24 - 17 = 7 of its columns
    // remain.
    Bytes in17 = Bytes(text.begin(), text.end());
    in17.insert(in17.end(), old.begin(), old.begin() + 7);
    // Of 17 text columns 8 go left of the centre and 9 right of it, so 4 old columns stay at the
    // left and 3 at the right: 4 + 17 + 3 = 24.
    Bytes out7(old.begin() + 8, old.begin() + 12); // left half pushed out by 8
    out7.insert(out7.end(), text.begin(), text.end());
    out7.insert(out7.end(), old.begin() + 12, old.begin() + 15);
    Bytes in8(4, 0);
    in8.insert(in8.end(), text.begin(), text.end());
    in8.resize(24, 0);
    struct Row {
        std::uint8_t index;
        std::vector<int> speeds;
        Bytes screen;
    };
    // The last 15 text columns (6 + 8 + 1) enter first at speed 5, then the two picture columns at
    // 19. The closing speed 7 reaches effects 7 and 8, which read to the end before a frame.
    std::vector<int> rightSpeeds(15, 5);
    rightSpeeds.insert(rightSpeeds.end(), {19, 19});
    for (const Row& r : {Row{4, rightSpeeds, in17}, Row{7, std::vector<int>(9, 7), out7},
                         Row{8, std::vector<int>(12, 7), in8}}) {
        // The next record sees the state the text leaves: speed 7, colour 0,
        // font 0 (a '*' 8 columns wide).
        Player p(program({output(r.index, {mixedText()}), output(0, {{0x2A}})}), 24);
        p.withScreen(old).play();
        auto frames = p.frames();
        ASSERT_EQ(frames.size(), r.speeds.size() + 1) << int(r.index);
        EXPECT_EQ(p.events.size(), frames.size() + 1) << "no pause, one end: " << int(r.index);
        EXPECT_EQ(frames[frames.size() - 2].columns, r.screen) << int(r.index);
        frames.pop_back();
        EXPECT_EQ(speeds(frames), r.speeds) << int(r.index);
        // Column 7 lies beyond a 6-column glyph of font 1, so a font or colour left over from the
        // text would show here.
        EXPECT_EQ(p.screen()[7], fonts::glyphColumn(0, 0x2A, 7)) << int(r.index);
    }
}

TEST(ReReadingEffects, EveryInfoItemDrawsTheLastMeasuredText) {
    // Measuring renders the date (10 characters), then the time (5): the
    // text counts 90 columns but draws "09:05" twice, 60 columns.
    Bytes drawn;
    for (int n = 0; n < 2; ++n) {
        for (char ch : std::string("09:05")) {
            for (int c = 0; c < 6; ++c)
                drawn.push_back(fonts::glyphColumn(1, static_cast<std::uint8_t>(ch), c));
        }
    }
    const auto part = [&](int first, int last) { // text columns, counted from 1
        return Bytes(drawn.begin() + first - 1, drawn.begin() + last);
    };
    // 4: the readings for columns 90..61 insert nothing.
    Bytes in = part(1, 60);
    in.insert(in.end(), {0xF0, 0xF0, 0xF0, 0xF0});
    // 7: columns 1..45 go left, 16..60 right, once reading k2 reaches 60.
    Bytes out = part(14, 45);
    const Bytes rightOut = part(16, 47);
    out.insert(out.end(), rightOut.begin(), rightOut.end());
    // 8: columns 45..14 enter at the left, 46..60 at the right; the blanks
    // follow only once kR has passed the measured 90.
    Bytes split = part(14, 60);
    split.resize(64, 0);
    struct Row {
        std::uint8_t index;
        std::size_t frames;
        Bytes screen;
    };
    // The 30 columns measured but not drawn decide the counts. Effect 4 shows no frame for them,
    // leaving 60. Effect 7 adds them to the 45 columns of its right side, 75. Effect 8 has 15
    // columns, the 30 empty readings and 17 blanks at the right, 62.
    for (const Row& r : {Row{4, 60, in}, Row{7, 75, out}, Row{8, 62, split}}) {
        Player p(program({output(r.index, {{0x03, 0x04, 0x03, 0x00}})}));
        p.withScreen(Bytes(64, 0xF0)).play();
        EXPECT_EQ(p.frames().size(), r.frames) << int(r.index);
        EXPECT_EQ(p.screen(), r.screen) << int(r.index);
    }
}

TEST(StateItems, OnlyMeasuredWhenNothingIsShown) {
    // An empty text with a speed item: effects 4 and 7 only measure it,
    // effect 8 makes its passes at the new speed.
    for (std::uint8_t index : {4, 7}) {
        // The speed item of the first record must leave no trace: the single frame, from the
        // second record, still has 19.
        Player p(program({output(index, {{0x1E, 0x05}}), output(3, {picture({1})})}));
        p.play();
        EXPECT_EQ(speeds(p.frames()), std::vector<int>{19}) << int(index);
    }
    Player p(program({output(8, {{0x1E, 0x05}})}), 16);
    p.withScreen(Bytes(16, 0xFF)).play();
    EXPECT_EQ(speeds(p.frames()), std::vector<int>(8, 5));
    EXPECT_EQ(p.screen(), Bytes(16, 0));
}

struct Empty {
    const char* name;
    std::uint8_t index;
    std::size_t frames;
    std::uint8_t after; // every column afterwards
};
LUM_TEST_NAMED_ROWS(Empty)

class EmptyText : public ::testing::TestWithParam<Empty> {};

// Effects 0 and 2 show the old picture once more, running effects and effect 7 show nothing, and
// effect 8 and the composed effects go through their full frames and end blank.
TEST_P(EmptyText, ShowsOrClearsAsItsFamilyDoes) {
    Player p(program({output(GetParam().index, {})}));
    p.withScreen(Bytes(64, 0x5A)).play();
    EXPECT_EQ(p.frames().size(), GetParam().frames);
    EXPECT_EQ(p.screen(), Bytes(64, GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EmptyText,
    ::testing::Values(Empty{"ShownLeft", 0, 1, 0x5A}, Empty{"ShownCentred", 2, 1, 0x5A},
                      Empty{"RunsInLeft", 3, 0, 0x5A}, Empty{"RunsInRight", 4, 0, 0x5A},
                      Empty{"PushedOut", 7, 0, 0x5A}, Empty{"PushedIn", 8, 32, 0},
                      Empty{"UncoveredFromTop", 11, 8, 0}, Empty{"Stretched", 18, 64, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transitions, FirstFramesShowTheirDirection) {
    const Bytes old(64, 0x81);
    const Bytes text(64, 0x3C);
    struct Row {
        std::uint8_t index;
        std::uint8_t first; // every column of the first frame
    };
    // Both edge rows of 0x3C are dark, so the row that enters or is uncovered is dark. Sliding
    // down turns 0x81 into 0x40 and up into 0x02; uncovering from the top darkens bit 7 and leaves
    // 0x01.
    for (const Row& r : {Row{5, 0x40}, Row{6, 0x02}, Row{11, 0x01}, Row{12, 0x80}}) {
        Player p(program({output(r.index, {picture(text)})}));
        p.withScreen(old).play();
        EXPECT_EQ(p.frames()[0].columns, Bytes(64, r.first)) << int(r.index);
    }
}

TEST(Transitions, AshFallsInOneColumnAfterAnother) {
    Player p(program({output(16, {picture(Bytes(64, 0xFF))})}));
    p.play();
    const auto frames = p.frames();
    EXPECT_EQ(frames[1].columns, placed({0xC0, 0x80}, 0));
    EXPECT_EQ(frames[70].columns, Bytes(64, 0xFF));
    Player mirrored(program({output(17, {picture(Bytes(64, 0xFF))})}));
    mirrored.play();
    EXPECT_EQ(mirrored.frames()[1].columns, placed({0x80, 0xC0}, 62));
}

TEST(Transitions, StretchSamplesTheComposedText) {
    Player p(program({output(18, {picture(numbered(64))})}));
    p.play();
    const auto frames = p.frames();
    // Frame f is f + 1 columns wide and spreads its samples over the 64 text columns. At width 3
    // they lie 64 / 3 = 21.3 apart, which rounds to columns 1, 22 and 44. Here the smaller margin
    // is at the left, 30 against 31, unlike the centring of effect 2.
    EXPECT_EQ(frames[0].columns, placed({1}, 31));
    EXPECT_EQ(frames[1].columns, placed({1, 33}, 31));
    EXPECT_EQ(frames[2].columns, placed({1, 22, 44}, 30));
    EXPECT_EQ(frames[63].columns, numbered(64));
}

TEST(Transitions, RandomColumnsRevealEachColumnOnce) {
    Player p(program({output(14, {picture(Bytes(64, 0xFF))})}));
    p.play();
    const auto frames = p.frames();
    for (std::size_t f = 0; f < frames.size(); ++f) {
        int lit = 0;
        for (std::uint8_t b : frames[f].columns)
            lit += b == 0xFF;
        EXPECT_EQ(lit, static_cast<int>(f) + 1);
    }
}

TEST(Sequences, ClearBufferThenRunningTextShowsNoBlankFrame) {
    Player p(program({clear(0), output(3, {picture({7})})}));
    p.withScreen(Bytes(64, 0xFF)).play();
    ASSERT_EQ(p.frames().size(), 1u);
    EXPECT_EQ(p.frames()[0].columns, placed({7}, 63));
}

TEST(Sequences, RunningInThenShiftingOutRunsRightThrough) {
    Player p(program({output(3, {picture({7, 8})}), clear(2)}), 8);
    p.play();
    const auto frames = p.frames();
    // The first shift frame follows directly on the last running one: frame 1 ends in 7, 8 at the
    // right edge, and frame 2 has them one column further left.
    ASSERT_EQ(frames.size(), 2u + 8u);
    EXPECT_EQ(frames[2].columns, (Bytes{0, 0, 0, 0, 0, 7, 8, 0}));
    EXPECT_EQ(frames[9].columns, Bytes(8, 0));
}

} // namespace
} // namespace lum::testing
