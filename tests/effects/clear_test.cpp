/*
 * Plays clear effects on a prepared screen and checks the frames they show and the picture they
 * leave. The helper cleared() sets the speed, runs a single clear record on a player as wide as
 * the screen, and returns frames and final screen as values. A table on 64 columns pins frame
 * counts and speeds, while the later tests read the bits of frames to tell direction and shape.
 */
#include "tests/interpreter/player.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::testing {
namespace {

// A picture with every kind of column: lit, dark, and mixed rows.
Bytes busyPicture(int width) {
    // As 37 is odd, no column value repeats within 256 columns, so mirroring a 64-column picture
    // is sure to change it.
    Bytes p;
    for (int i = 0; i < width; ++i)
        p.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return p;
}

struct Cleared {
    std::vector<Event> frames;
    Bytes screen;
};

Cleared cleared(std::uint8_t index, const Bytes& screen, std::uint8_t speed = 19) {
    Player p(program({{0x1E, speed}, clear(index)}), static_cast<int>(screen.size()));
    p.withScreen(screen).play();
    return {p.frames(), p.screen()};
}

struct ClearCase {
    const char* name;
    std::uint8_t index;
    // A sideways move takes a frame per column and a vertical one a frame per row; effects working
    // in two halves take half as many, 32 or 4. Ash spends 8 frames on a column and begins the
    // last one at frame 64, hence 64 + 7 = 71; lightning spends 4, hence 67.
    std::size_t frames; // on 64 columns
    bool blank;         // the picture is gone afterwards
};
LUM_TEST_NAMED_ROWS(ClearCase)

class ClearEffect : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearEffect, TakesItsStepsAtTheCurrentSpeed) {
    const ClearCase& c = GetParam();
    const Cleared p = cleared(c.index, busyPicture(64), 7);
    const auto& frames = p.frames;
    EXPECT_EQ(frames.size(), c.frames);
    // Effects with a single frame are expected to show it at 19 although the speed was set to 7.
    // Index 0 has no frames, so the loop checks nothing for it.
    const bool atOnce = c.frames == 1; // clear, negative, mirrors
    for (const Event& f : frames)
        EXPECT_EQ(f.value, atOnce ? 19 : 7);
    if (c.blank)
        EXPECT_EQ(p.screen, Bytes(64, 0));
    else
        EXPECT_NE(p.screen, Bytes(64, 0));
}

// 17 and 18 are tested by DotsFall instead, because their frame count depends on the picture.
INSTANTIATE_TEST_SUITE_P(
    Indexes, ClearEffect,
    ::testing::Values(
        ClearCase{"ClearBufferUnseen", 0, 0, true}, ClearCase{"Clear", 1, 1, true},
        ClearCase{"ShiftLeft", 2, 64, true}, ClearCase{"ShiftRight", 3, 64, true},
        ClearCase{"ShiftUp", 4, 8, true}, ClearCase{"ShiftDown", 5, 8, true},
        ClearCase{"ShiftToCentre", 6, 32, true}, ClearCase{"ShiftFromCentre", 7, 32, true},
        ClearCase{"ToMiddleRow", 8, 4, true}, ClearCase{"FromMiddleRow", 9, 4, true},
        ClearCase{"WipeFromRight", 10, 64, true}, ClearCase{"WipeFromLeft", 11, 64, true},
        ClearCase{"WipeFromTop", 12, 8, true}, ClearCase{"WipeFromBottom", 13, 8, true},
        ClearCase{"RandomDots", 14, 8, true}, ClearCase{"RandomColumns", 15, 64, true},
        ClearCase{"RandomRows", 16, 8, true}, ClearCase{"AshFromLeft", 19, 71, true},
        ClearCase{"AshFromRight", 20, 71, true}, ClearCase{"LightningFromLeft", 21, 67, true},
        ClearCase{"LightningFromRight", 22, 67, true}, ClearCase{"Negative", 23, 1, false},
        ClearCase{"NegativeFromLeft", 24, 64, false}, ClearCase{"NegativeFromRight", 25, 64, false},
        ClearCase{"MirrorHorizontally", 26, 1, false}, ClearCase{"MirrorVertically", 27, 1, false},
        ClearCase{"Index29Clears", 29, 1, true}, ClearCase{"Index255Clears", 255, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClearEffect, SelfInverseTransformsRestoreThePicture) {
    const Bytes picture = busyPicture(64);
    for (std::uint8_t index : {23, 26, 27}) {
        Player p(program({clear(index), clear(index)}));
        p.withScreen(picture).play();
        EXPECT_EQ(p.frames().size(), 2u);
        // Without this check an effect that did nothing would pass as its own inverse.
        EXPECT_NE(p.frames()[0].columns, picture) << int(index);
        EXPECT_EQ(p.screen(), picture) << int(index);
    }
}

TEST(ClearEffect, TransformsChangeTheRightBits) {
    EXPECT_EQ(cleared(23, {0x0F, 0x81, 0, 0, 0, 0, 0, 0xFF}).screen,
              (Bytes{0xF0, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    EXPECT_EQ(cleared(26, {1, 2, 3, 4, 5, 6, 7, 8}).screen, (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(cleared(27, Bytes(8, 0x83)).screen, Bytes(8, 0xC1));
    const auto left = cleared(24, Bytes(8, 0x0F)).frames;
    EXPECT_EQ(left[0].columns, (Bytes{0xF0, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}));
    const auto right = cleared(25, Bytes(8, 0x0F)).frames;
    EXPECT_EQ(right[0].columns, (Bytes{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0xF0}));
}

struct Fall {
    const char* name;
    std::uint8_t column;
    // The rows the topmost pixel has to fall. In 0xA5 bits 7, 5, 2 and 0 sink to bits 3 to 0, so
    // the top one falls 4 rows in 4 frames and leaves 0x0F; if nothing can fall, no frame is
    // shown.
    std::size_t frames;
    std::uint8_t settled;
};
LUM_TEST_NAMED_ROWS(Fall)

class DotsFall : public ::testing::TestWithParam<Fall> {};

TEST_P(DotsFall, PixelsPileUpAtTheBottom) {
    for (std::uint8_t index : {17, 18}) {
        const Cleared p = cleared(index, Bytes(8, GetParam().column));
        EXPECT_EQ(p.frames.size(), GetParam().frames);
        EXPECT_EQ(p.screen, Bytes(8, GetParam().settled));
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, DotsFall,
                         ::testing::Values(Fall{"BottomPixelStays", 0x01, 0, 0x01},
                                           Fall{"TopPixelFallsSevenRows", 0x80, 7, 0x01},
                                           Fall{"BlankStaysBlank", 0x00, 0, 0x00},
                                           Fall{"FourPixelsPileUp", 0xA5, 4, 0x0F},
                                           Fall{"FullColumnIsSettled", 0xFF, 0, 0xFF},
                                           Fall{"GapAboveBottomCloses", 0x05, 1, 0x03}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClearSteps, ShiftsMoveThePictureTheirWay) {
    const Bytes eight{1, 2, 3, 4, 5, 6, 7, 8};
    struct Row {
        std::uint8_t index;
        Bytes first;
    };
    // With 6 the halves move inwards, so 4 and 5 are lost at the centre; with 7 they move
    // outwards, so 1 and 8 leave at the edges. The wipes 10 and 11 move nothing and blank one edge
    // column.
    for (const Row& r : {Row{2, {2, 3, 4, 5, 6, 7, 8, 0}}, Row{3, {0, 1, 2, 3, 4, 5, 6, 7}},
                         Row{6, {0, 1, 2, 3, 6, 7, 8, 0}}, Row{7, {2, 3, 4, 0, 0, 5, 6, 7}},
                         Row{10, {1, 2, 3, 4, 5, 6, 7, 0}}, Row{11, {0, 2, 3, 4, 5, 6, 7, 8}}}) {
        EXPECT_EQ(cleared(r.index, eight).frames[0].columns, r.first) << int(r.index);
    }
}

TEST(ClearSteps, RowsMoveTheirWay) {
    struct Row {
        std::uint8_t index;
        std::uint8_t column;
        std::uint8_t first;
    };
    // Bit 7 is the top row, so 0x81 moved up becomes 0x02 and loses its top pixel. Index 8 closes
    // both halves on the middle, where the pixels of 0x18 vanish; index 9 opens them, turning 0x18
    // into 0x24.
    for (const Row& r : {Row{4, 0x81, 0x02}, Row{5, 0x81, 0x40}, Row{8, 0x81, 0x42},
                         Row{8, 0x24, 0x18}, Row{8, 0x18, 0x00}, Row{9, 0x18, 0x24},
                         Row{9, 0x24, 0x42}, Row{12, 0xFF, 0x7F}, Row{13, 0xFF, 0xFE}}) {
        EXPECT_EQ(cleared(r.index, Bytes(8, r.column)).frames[0].columns, Bytes(8, r.first))
            << int(r.index) << " on " << int(r.column);
    }
}

TEST(ClearSteps, AshAndLightningStartOneColumnAfterAnother) {
    const Bytes full(8, 0xFF);
    EXPECT_EQ(cleared(19, full).frames[1].columns,
              (Bytes{0x3F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(cleared(20, full).frames[0].columns,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    // Lightning eats outwards from the two middle rows: 0xE7 after one step, 0xC3 after two. Ash
    // above starts at the top, 0x7F and then 0x3F.
    EXPECT_EQ(cleared(21, full).frames[1].columns,
              (Bytes{0xC3, 0xE7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(cleared(22, full).frames[0].columns,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7}));
}

TEST(ClearSteps, RandomEffectsClearEachColumnOrRowOnce) {
    const Bytes full(64, 0xFF);
    const auto columns = cleared(15, full).frames;
    // A column picked twice would leave the count of blank ones behind the frame number, so this
    // proves that no pick repeats.
    for (std::size_t f = 0; f < columns.size(); ++f)
        EXPECT_EQ(std::count(columns[f].columns.begin(), columns[f].columns.end(), 0),
                  static_cast<long>(f) + 1);
    const auto rows = cleared(16, full).frames;
    for (std::size_t f = 0; f < rows.size(); ++f)
        EXPECT_EQ(std::popcount(rows[f].columns[0]), 7 - static_cast<int>(f));
    const auto dots = cleared(14, full).frames;
    for (const std::uint8_t b : dots[0].columns)
        EXPECT_EQ(std::popcount(b), 7) << "one zero bit at the first step";
}

} // namespace
} // namespace lum::testing
