/*
 * Drives the strip through the whole main window, on a time that the fixture controls. A test
 * types or moves the caret in the editing area, calls pauseTyping to move the time on and trigger
 * the restart, then reads the result from the strip's model, its error line or the editor's marked
 * paragraph. The session test instead builds several windows in turn over one data directory, to
 * see which settings the next window takes over.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/compiler/compile_from.h"
#include "editor/document/abc_file.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/window/form1.h"
#include "editor/window/recovery_prompts.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

// The strip in the main window: shown by default under the editing area,
// restarted from the caret's paragraph once typing pauses, dimmed with the
// error's log line while the document has an error.
namespace lum::editor {
namespace {

using namespace std::chrono_literals;

// The strip's tests leave no recovery copies to ask about.
class NoRecoveryPrompts : public RecoveryPrompts {
public:
    recovery::OrphanDecision chooseOrphans(std::vector<recovery::OrphanCopy>) override {
        return {};
    }
    void showUnreadableCopy(std::string_view, std::string_view) override {}
    void restoreInAnotherEditor(const std::string&) override {}
    void showCopyFailure(std::string_view) override {}
};

class LivePreviewStripTest : public ::testing::Test {
protected:
    LivePreviewStripTest() {
        form = std::make_unique<TForm1>(prompts);
        // The strip asks for the time through this function, so a change to now takes effect at
        // its next question. Only this first form gets it; a test that makes another form must set
        // the clock again before using pauseTyping.
        strip().setClock([this] { return now; });
    }

    // Looks the strip up through form at each call, so it stays right after a test replaces the
    // window.
    TPreviewStrip& strip() { return *form->livePreview; }
    // Lets the typing pause for as long as the strip waits, then restarts.
    void pauseTyping() {
        // Moves on by exactly the delay, at which a restart already counts as due, and asks for it
        // directly instead of waiting for a timer.
        now += preview::LivePreview::kRestartDelay;
        strip().restartIfDue();
    }
    void openExample(const char* file) {
        document = document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / file);
        form->rve->loadDocument(document);
    }
    void caretToParagraph(int paragraph) {
        QTextCursor c(form->rve->document()->findBlockByNumber(paragraph));
        form->rve->setTextCursor(c);
    }

    preview::Clock::time_point now{};
    test::FakePrompts prompts;
    // Declared after now and prompts so that it is destroyed before them; the strip's clock reads
    // now.
    std::unique_ptr<TForm1> form;
    document::Document document;
};

TEST_F(LivePreviewStripTest, ShownByDefaultUnderTheEditingAreaWithItsMenuItem) {
    // The form is never shown here, so isVisible would be false; isVisibleTo tells whether the
    // strip would appear along with the form.
    EXPECT_TRUE(strip().isVisibleTo(form.get()));
    ASSERT_NE(form->mitLivePreview, nullptr);
    EXPECT_EQ(form->mitLivePreview->text().toStdString(), "Живой просмотр");
    EXPECT_EQ(form->mitLivePreview->shortcut(), QKeySequence(QStringLiteral("Ctrl+F11")));
    EXPECT_TRUE(form->mitLivePreview->isChecked());
    EXPECT_EQ(strip().model().width(), 128);
    EXPECT_EQ(form->mitCheck->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(form->mitPreview->shortcut(), QKeySequence(Qt::Key_F11));
}

TEST_F(LivePreviewStripTest, TypingInTheSecondParagraphPlaysItOnceTypingPauses) {
    openExample("welcome.abc");
    // Gets any restart caused by loading out of the way, so that what follows comes from the caret
    // and the typing.
    pauseTyping();
    caretToParagraph(1);
    QTest::keyClicks(form->rve, QStringLiteral("Hi"));
    EXPECT_FALSE(strip().model().restartIsDue(now));
    pauseTyping();
    EXPECT_FALSE(strip().model().dimmed());
    // document is still the text as loaded, without "Hi". The index holds all the same, since
    // typing in the second paragraph changes no item before it.
    EXPECT_EQ(strip().model().playingFrom(), compiler::firstItemOfParagraph(document, 1));
    EXPECT_EQ(form->rve->markedParagraph().blockNumber(), 1);
}

TEST_F(LivePreviewStripTest, ErrorDimsTheStripAndItsLineSelectsTheFaultyItem) {
    openExample("welcome.abc");
    pauseTyping();
    // Text before the first output effect.
    form->rve->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form->rve, QStringLiteral("Z"));
    pauseTyping();
    ASSERT_TRUE(strip().model().dimmed());
    EXPECT_EQ(strip().errorLine->toolTip().toStdString(),
              "[Ошибка] Не выбран режим вывода элемента. См. положение курсора (установлен "
              "перед элементом).");
    // Longer than the room beside the controls at the window's designed
    // width: it wraps at words, every word shown.
    form->show();
    // The label has its final size only once the shown window has handled its layout events.
    QApplication::processEvents();
    QLabel& line = *strip().errorLine;
    const QRect room = line.contentsRect();
    // The height of 10000 is just ample room: the width alone limits the text, and the result is
    // the size it needs when wrapped.
    const QRect needed =
        QFontMetrics(line.font())
            .boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, line.toolTip());
    // Proves that the line does not fit unwrapped; otherwise the two checks below would say
    // nothing about wrapping. The width check still matters, because word wrap does not break a
    // single word that is too wide.
    EXPECT_GT(QFontMetrics(line.font()).horizontalAdvance(line.toolTip()), room.width());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());
    // Takes the caret away from the start, so that position 0 below can only come from the link.
    form->rve->moveCursor(QTextCursor::End);
    emit strip().errorLine->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(form->rve->textCursor().position(), 0);

    // Takes back the typed "Z", after which the document compiles again and the next restart
    // clears the error.
    form->rve->undo();
    pauseTyping();
    EXPECT_FALSE(strip().model().dimmed());
    EXPECT_TRUE(strip().errorLine->text().isEmpty());
}

TEST_F(LivePreviewStripTest, HiddenStripIsKeptHiddenWithItsSizesForTheNextRun) {
    lum::test::TempDir data;
    NoRecoveryPrompts recoveryPrompts;
    form = std::make_unique<TForm1>(prompts);
    form->startSession(data.path(), recoveryPrompts);
    form->mitLivePreview->setChecked(false);
    // Changed while the strip is hidden: the sizes must be kept even if it is never shown again in
    // this window.
    strip().setDisplayWidth(256);
    strip().setPixelSize(5);
    EXPECT_FALSE(strip().isVisibleTo(form.get()));
    QTest::keyClicks(form->rve, QStringLiteral("abc"));
    EXPECT_FALSE(strip().model().restartDue());
    // Clears the modified flag, so the typed text does not count as unsaved when the window goes.
    form->rve->document()->setModified(false);

    // The new window is built while the old one still exists, and the assignment then destroys the
    // old one. So the old window is gone before startSession brings back the settings from the
    // same directory.
    form = std::make_unique<TForm1>(prompts);
    form->startSession(data.path(), recoveryPrompts);
    EXPECT_FALSE(form->mitLivePreview->isChecked());
    EXPECT_FALSE(strip().isVisibleTo(form.get()));
    EXPECT_EQ(strip().model().width(), 256);
    EXPECT_EQ(strip().pixelSize(), 5);

    // Shown again, and so kept.
    form->mitLivePreview->setChecked(true);
    form = std::make_unique<TForm1>(prompts);
    form->startSession(data.path(), recoveryPrompts);
    EXPECT_TRUE(form->mitLivePreview->isChecked());
    EXPECT_TRUE(strip().isVisibleTo(form.get()));
}

TEST_F(LivePreviewStripTest, AWindowWithoutASessionStartsWithTheDefaults) {
    // The fixture's own form has never been given a session, so it shows the built-in values.
    EXPECT_TRUE(form->mitLivePreview->isChecked());
    EXPECT_EQ(strip().model().width(), preview::LivePreview::kDefaultWidth);
}

} // namespace
} // namespace lum::editor
