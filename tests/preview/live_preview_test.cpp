/*
 * Checks when LivePreview asks for a restart and what it then tells its player. Time is passed in
 * as an argument: edits, caret moves and settings schedule a restart, restartDue and restartIsDue
 * report it, and a separate rebuild call compiles the document and hands the program to the player
 * if there is no error. Most tests put FakePlayer behind the model and read its records, so they
 * need no threads and no waiting. The last one runs a real PreviewPlayer and looks for files left
 * on disk.
 */
#include "editor/compiler/compile_from.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/document_items.h"
#include "editor/preview/live_preview.h"
#include "tests/compiler/doc_builder.h"
#include "tests/preview/frame_collector.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

// When the strip restarts, from where, and what it shows on an error.
namespace lum::test {
namespace {

using namespace std::chrono_literals;
using preview::Clock;
using preview::LivePreview;
using preview::PlayFrom;

// Records what the model asks of the player.
class FakePlayer final : public preview::ProgramPlayer {
public:
    void play(std::vector<std::uint8_t> program, int width) override {
        plays.push_back(std::move(program));
        widths.push_back(width);
    }
    void stop() override { ++stops; }
    void setPaused(bool p) override { paused = p; }

    std::vector<std::vector<std::uint8_t>> plays;
    std::vector<int> widths;
    int stops = 0;
    bool paused = false;
};

// An arbitrary fixed start: the tests use only offsets from it, so no real time has to pass.
const Clock::time_point t0{};

Document twoParagraphs() {
    DocBuilder b;
    b.effect(3).speed(9).text("Первый").pause(4);
    b.paragraph().clear(2).effect(2).text("Второй").pause(5);
    return b.doc;
}

// The expected bytes come from the same compiler, so a comparison with them checks which item the
// model started from, not how items are encoded. The result of compileFrom is dropped here, so
// pass only documents that compile.
std::vector<std::uint8_t> programFrom(const Document& doc, std::size_t item) {
    const document::DocumentItems items(doc);
    compiler::MemoryHost host;
    compiler::compileFrom(items, item, host);
    return host.program();
}

class LivePreviewTest : public ::testing::Test {
protected:
    // items ends with this call, so the model must have taken all it needs by the time rebuild
    // returns.
    void rebuild(const Document& doc, std::size_t paragraph) {
        const document::DocumentItems items(doc);
        model.rebuild(items, compiler::firstItemOfParagraph(doc, paragraph));
    }

    FakePlayer player;
    // Declared after player because it is built on it, and so also destroyed first.
    LivePreview model{player};
};

TEST_F(LivePreviewTest, RestartsOnlyOnceTypingPauses) {
    model.documentEdited(t0);
    model.documentEdited(t0 + 60ms);
    // The delay counts from the latest edit: the one at 60 ms replaces the deadline set at t0. The
    // deadline itself already counts as due, one millisecond earlier does not.
    EXPECT_EQ(model.restartDue(), t0 + 60ms + LivePreview::kRestartDelay);
    EXPECT_FALSE(model.restartIsDue(t0 + 60ms + LivePreview::kRestartDelay - 1ms));
    EXPECT_TRUE(model.restartIsDue(t0 + 60ms + LivePreview::kRestartDelay));
    EXPECT_LE(LivePreview::kRestartDelay, 150ms);
}

TEST_F(LivePreviewTest, PlaysFromTheCaretsParagraphWithTheSettingsInForce) {
    const Document doc = twoParagraphs();
    rebuild(doc, 1);
    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.plays[0], programFrom(doc, compiler::firstItemOfParagraph(doc, 1)));
    EXPECT_EQ(player.widths[0], 128);
    EXPECT_EQ(model.playingFrom(), compiler::firstItemOfParagraph(doc, 1));
    // A rebuild also runs when nothing was scheduled, as here, and leaves no restart pending.
    EXPECT_FALSE(model.restartDue());
}

TEST_F(LivePreviewTest, PlaysTheWholeMessageWhenAsked) {
    const Document doc = twoParagraphs();
    model.setPlayFrom(PlayFrom::Start, t0);
    // Choosing the start point is due at once, without the delay that typing gets. The rebuild
    // below still names the second paragraph, yet the program must begin at item 0.
    EXPECT_TRUE(model.restartIsDue(t0));
    rebuild(doc, 1);
    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.plays[0], programFrom(doc, 0));
}

TEST_F(LivePreviewTest, MovingToAnotherParagraphRestartsThere) {
    model.caretInParagraph(0, t0);
    EXPECT_FALSE(model.restartDue());
    // Reporting the same paragraph again, as caret moves within it do, must not restart the strip.
    // Only the change from 0 to 1 schedules one, with the same delay as typing.
    model.caretInParagraph(0, t0 + 10ms);
    EXPECT_FALSE(model.restartDue());
    model.caretInParagraph(1, t0 + 20ms);
    EXPECT_EQ(model.restartDue(), t0 + 20ms + LivePreview::kRestartDelay);
}

TEST_F(LivePreviewTest, ErrorKeepsTheLastGoodVersionDimmedWithItsLogLine) {
    const Document good = twoParagraphs();
    rebuild(good, 1);

    DocBuilder bad;
    bad.effect(3).text("Первый").pause(4);
    // Unlike the good version, this paragraph has no effect between its clear and its text.
    bad.paragraph().clear(2).text("Второй");
    model.documentEdited(t0);
    rebuild(bad.doc, 1);
    // Still the one play from the good version and no stop: the player goes on with the old
    // program while the model reports the error.
    EXPECT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.stops, 0);
    ASSERT_TRUE(model.error());
    EXPECT_TRUE(model.dimmed());
    EXPECT_EQ(model.error()->error, compiler::DocumentError::NoOutputEffect);
    // Items count from 0 through both paragraphs: effect 0, text 1, pause 2, clear 3, and the text
    // without an effect 4.
    EXPECT_EQ(model.error()->item, 4u);
    EXPECT_TRUE(model.error()->caretBefore);
    EXPECT_EQ(compiler::logLine(model.error()->error),
              "[Ошибка] Не выбран режим вывода элемента. См. положение курсора (установлен "
              "перед элементом).");

    // The same document as at first is played anew, so an error in between forces a restart even
    // if the program has not changed.
    rebuild(good, 1);
    EXPECT_EQ(player.plays.size(), 2u);
    EXPECT_FALSE(model.dimmed());
}

TEST_F(LivePreviewTest, ErrorAfterTheCaretsParagraphIsShownToo) {
    DocBuilder b;
    b.effect(3).text("A").paragraph().text("B").paragraph().inverse("C");
    // Swaps the item made by inverse for black text with no second colour, which the compiler
    // refuses.
    b.doc.paragraphs[2].items[0] =
        document::TextItem{"C", b.doc.textStyleFor(image::kBlack, image::kNoColour)};
    // Play would start at paragraph 1 while the fault is in paragraph 2, so the check has to go on
    // past the caret's paragraph. With no earlier good version, nothing plays at all.
    rebuild(b.doc, 1);
    EXPECT_TRUE(player.plays.empty());
    ASSERT_TRUE(model.error());
    EXPECT_EQ(model.error()->error, compiler::DocumentError::TextColour);
    EXPECT_FALSE(model.error()->caretBefore);
}

TEST_F(LivePreviewTest, HiddenStripCostsNothing) {
    model.setShown(false, t0);
    EXPECT_EQ(player.stops, 1);
    model.documentEdited(t0);
    model.caretInParagraph(3, t0);
    EXPECT_FALSE(model.restartDue());
    // Even a direct rebuild must not reach the player while the strip is hidden.
    rebuild(twoParagraphs(), 0);
    EXPECT_TRUE(player.plays.empty());

    model.setShown(true, t0 + 1s);
    // Showing the strip again is due at once, which makes up for the edits ignored meanwhile.
    EXPECT_TRUE(model.restartIsDue(t0 + 1s));
}

TEST_F(LivePreviewTest, WidthChangeRestartsAtOnce) {
    model.setWidth(256, t0);
    EXPECT_TRUE(model.restartIsDue(t0));
    rebuild(twoParagraphs(), 0);
    EXPECT_EQ(player.widths.back(), 256);
}

TEST_F(LivePreviewTest, PauseHoldsThePlayer) {
    model.setPaused(true);
    EXPECT_TRUE(player.paused);
    model.setPaused(false);
    EXPECT_FALSE(player.paused);
}

TEST(LivePreviewFiles, SeriesOfEditsWritesNoFile) {
    TempDir data;
    const auto before = std::filesystem::current_path();
    // The working directory and the variable below belong to the whole process, so both are put
    // back at the end. Until then a file written by relative path or to the data directory lands
    // in the temporary one.
    std::filesystem::current_path(data.path());
    ::setenv("LUMCRAFT8_DATA_DIR", data.path().c_str(), 1);
    {
        // strip is declared before player because the handler points into it and is called on the
        // worker thread. The block ends both before the directory is checked.
        FrameCollector strip;
        preview::PlayerOptions options;
        options.timing = preview::Timing::Simulated;
        preview::PreviewPlayer player(strip.handler(), options);
        LivePreview model(player);
        Document doc = twoParagraphs();
        for (int edit = 0; edit < 5; ++edit) {
            doc.append(document::TextItem{"!", 0});
            // Steps of 200 ms are longer than the restart delay, so each edit counts as one
            // followed by a pause.
            model.documentEdited(t0 + edit * 200ms);
            const document::DocumentItems items(doc);
            model.rebuild(items, compiler::firstItemOfParagraph(doc, 1));
        }
        // Waits for frames so that the player has really been at work before the directory is
        // checked.
        strip.first(10);
    }
    ::unsetenv("LUMCRAFT8_DATA_DIR");
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

} // namespace
} // namespace lum::test
