#include "editor/compiler/compile_from.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "tests/preview/frame_collector.h"
#include "tests/support/named_case.h"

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
    const std::vector<std::uint8_t> empty = {0x02, 0x01, 0x1E, 0x05, 0x03, 0, 0};
    FrameCollector strip;
    PreviewPlayer player(strip.handler(), simulated());
    player.play(empty, 64);
    EXPECT_TRUE(player.playing());
    player.stop();
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(strip.count(), 0u);
}

TEST(PreviewPlayer, PausedPlaybackGoesOnWhereItStood) {
    document::Document doc =
        document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / "welcome.abc");
    const std::vector<std::uint8_t> program = compiledFrom(doc, 0);
    FrameCollector strip;
    PreviewPlayer player(strip.handler(), simulated());
    player.setPaused(true);
    player.play(program, 128);
    player.setPaused(false);
    const Frames shown = strip.first(50);
    player.stop();
    EXPECT_EQ(shown, tracedFrames(program, 128, 50));
}

} // namespace
} // namespace lum::test
