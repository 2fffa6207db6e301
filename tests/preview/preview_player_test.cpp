#include "editor/compiler/compile_from.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/preview/frame_mailbox.h"
#include "tests/preview/frame_collector.h"
#include "tests/support/named_case.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

// The strip's frames are the sign's: the player, fed the program compiled in
// memory from a paragraph, shows frame for frame what `lumtool trace` shows
// for that program on its simulated clock.
namespace lum::test {
namespace {

using preview::PlayerOptions;
using preview::PreviewPlayer;
using preview::Timing;

constexpr std::size_t kFrames = 400;

PlayerOptions simulated() {
    PlayerOptions o;
    o.timing = Timing::Simulated;
    o.fixedTime = kFixedTime;
    return o;
}

std::vector<std::uint8_t> compiledFrom(const document::Document& doc, std::size_t paragraph) {
    const document::DocumentItems items(doc);
    compiler::MemoryHost host;
    const auto r =
        compiler::compileFrom(items, compiler::firstItemOfParagraph(doc, paragraph), host);
    EXPECT_EQ(r.outcome, compiler::CheckOutcome::Completed);
    return host.program();
}

struct FromParagraph {
    std::string name;
    const char* file;
    std::size_t paragraph;
    int width;
};
LUM_TEST_NAMED_ROWS(FromParagraph)

std::vector<FromParagraph> everyParagraphOfTheExamples() {
    std::vector<FromParagraph> rows;
    for (const char* file : {"welcome.abc", "effects_tour.abc", "clock.abc", "pictures.abc"}) {
        const auto doc = document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / file);
        for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
            const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
            rows.push_back(
                {stem + "FromParagraph" + std::to_string(p + 1), file, p, p % 2 == 0 ? 128 : 64});
        }
    }
    return rows;
}

class ExampleFrames : public ::testing::TestWithParam<FromParagraph> {};

TEST_P(ExampleFrames, EqualTheTraceOfTheProgramFromThatParagraph) {
    const auto& row = GetParam();
    const auto doc = document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / row.file);
    const std::vector<std::uint8_t> program = compiledFrom(doc, row.paragraph);

    FrameCollector strip;
    PreviewPlayer player(strip.handler(), simulated());
    player.play(program, row.width);
    const Frames shown = strip.first(kFrames);
    player.stop();

    const Frames traced = tracedFrames(program, row.width, kFrames);
    ASSERT_EQ(shown.size(), traced.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], traced[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFrames,
                         ::testing::ValuesIn(everyParagraphOfTheExamples()), caseName);

TEST(PreviewPlayer, RestartAbandonsTheOldProgramAtOnce) {
    // An endless run of long pauses: only abandoning it ends the first play.
    const std::vector<std::uint8_t> waiting = {0x02, 0x01, 0x1F, 0x09, 0x1F, 0x09, 0x03, 0, 0};
    const std::vector<std::uint8_t> text = {0x02, 0x01, 0x00, 0x00, 0x41, 0x00, 0x03, 0, 0};
    FrameCollector strip;
    PreviewPlayer player(strip.handler());
    player.play(waiting, 64);
    player.play(text, 64);
    const Frames shown = strip.first(3);
    player.stop();
    EXPECT_EQ(shown, tracedFrames(text, 64, 3));
}

TEST(PreviewPlayer, MessageWithNothingToShowLeavesTheWorkerAsleep) {
    // The worker sleeps after the one pass; stopping must still wake it.
    const std::vector<std::uint8_t> empty = {0x02, 0x01, 0x1E, 0x05, 0x03, 0, 0};
    FrameCollector strip;
    PreviewPlayer player(strip.handler(), simulated());
    player.play(empty, 64);
    player.stop();
    EXPECT_EQ(strip.count(), 0u);
}

std::vector<std::uint8_t> welcomeProgram() {
    const document::Document doc =
        document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / "welcome.abc");
    return compiledFrom(doc, 0);
}

// Whether more than `held` frames come while the player should hold. On the
// simulated clock a player that does not hold shows its next frame at once;
// one that holds never does, however long the test looks.
bool framesComeWhilePaused(FrameCollector& strip, std::size_t held) {
    return WaitUntil([&] { return strip.count() > held; }, [] {}, std::chrono::milliseconds(200));
}

TEST(PreviewPlayer, PausingMidPlayHoldsTheFrameAndGoesOnWhereItStood) {
    const std::vector<std::uint8_t> program = welcomeProgram();
    FrameCollector strip;
    PreviewPlayer player(strip.handler(), simulated());
    player.play(program, 128);
    strip.first(20);
    player.setPaused(true);
    // A frame under way when the pause came may still arrive; none after it.
    const std::size_t held = strip.count() + 1;
    EXPECT_FALSE(framesComeWhilePaused(strip, held));
    player.setPaused(false);
    const Frames shown = strip.first(held + 50);
    player.stop();
    EXPECT_EQ(shown, tracedFrames(program, 128, held + 50)) << "a frame lost or repeated";
}

TEST(PreviewPlayer, TheWindowTakesTheNewestFrameWholeAndTheHeldOneLast) {
    const std::vector<std::uint8_t> program = welcomeProgram();
    constexpr std::size_t kTaken = 10;
    const Frames traced = tracedFrames(program, 128, 4000);
    // The sign's pace, as the strip plays: the window keeps up with it.
    PlayerOptions options = simulated();
    options.timing = Timing::Real;
    preview::FrameMailbox mailbox;
    FrameCollector all;
    PreviewPlayer player(
        [&, collect = all.handler()](std::uint64_t play, std::span<const std::uint8_t> columns) {
            collect(play, columns);
            mailbox.put(play, columns);
        },
        options);
    player.play(program, 128);

    // Every frame the window takes is one the player showed, whole, and
    // never an older one than the last taken.
    std::size_t at = 0;
    std::size_t taken = 0;
    std::vector<std::uint8_t> lastTaken;
    auto columnsOf = [](const preview::Frame& f) {
        return std::vector<std::uint8_t>(f.columns.begin(),
                                         f.columns.begin() + static_cast<std::ptrdiff_t>(f.width));
    };
    ASSERT_TRUE(WaitUntil([&] { return taken == kTaken; },
                          [&] {
                              if (const auto f = mailbox.take()) {
                                  EXPECT_EQ(f->play, player.currentPlay());
                                  const auto found =
                                      std::find(traced.begin() + static_cast<std::ptrdiff_t>(at),
                                                traced.end(), columnsOf(*f));
                                  ASSERT_NE(found, traced.end()) << "torn or out of order";
                                  at = static_cast<std::size_t>(found - traced.begin());
                                  lastTaken = *found;
                                  ++taken;
                              }
                          }));
    player.setPaused(true);
    const std::size_t held = all.count() + 1;
    EXPECT_FALSE(framesComeWhilePaused(all, held));
    // The window's last frame is the held one: the newest is never lost.
    if (const auto last = mailbox.take())
        lastTaken = columnsOf(*last);
    const Frames shown = all.first(all.count());
    EXPECT_EQ(lastTaken, shown.back());
    EXPECT_FALSE(mailbox.take()) << "one frame at most waits";
    player.stop();
}

} // namespace
} // namespace lum::test
