/*
 * Runs the check from the real main window and compares its results with those of the console
 * compiler on the same document. The tests build a document by commands, by typing or by loading
 * one, start the check, and then look at the check window's result, the caret or selection, and
 * the files written. Two of them post key events beforehand, which are delivered while the check
 * is running. The last one calls beginCheck and endCheck directly to look at the state between
 * them.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/window/form1.h"
#include "tests/editor_window/checked_editor.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

// The editor with its check window, writing into a folder of the test's own.
class Form1CheckTest : public ::testing::Test, protected test::CheckedEditorWindows {
protected:
    void SetUp() override {
        form.show();
        // Waits until the window system really shows the form, because the tests go on to type
        // into it and compare window positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Letters the user types right after F9: they wait in the event queue
    // and reach the editing area while the check lets the events run.
    void typeDuringTheNextCheck(const QString& letters) {
        // Works for the letters a to z only, as the key code is counted from 'a': 'c' gives
        // Qt::Key_A + 2.
        for (const QChar c : letters) {
            const auto key = static_cast<int>(Qt::Key_A) + (c.unicode() - u'a');
            // Posting only queues the event and hands its ownership to Qt, so it must be created
            // with new. Sending it would put the letter in before the check starts.
            QCoreApplication::postEvent(form.rve,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, c));
            QCoreApplication::postEvent(form.rve,
                                        new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, c));
        }
    }

    // The program file lumtool writes for `doc`.
    std::string programOf(const document::Document& doc) {
        // The subfolder keeps the reference from overwriting the cmpres8.dat that the editor's
        // check wrote into dir.
        return test::programOf(doc, dir.path() / "reference");
    }
};

TEST_F(Form1CheckTest, F9PlacesTheCheckWindowBelowAndWritesWhatLumtoolWrites) {
    form.insertAction(MarkerKind::Effect)->trigger();
    QTest::keyClicks(form.rve, "Hello");
    form.insertAction(MarkerKind::Pause)->trigger();
    const auto saved = dir.path() / "message.abc";
    // The answer has to be queued before the save, which asks for the path while it runs.
    prompts.saveChoices.push_back(saved);
    ASSERT_TRUE(form.mitSaveClick());
    form.mitCheck->trigger();
    EXPECT_TRUE(form3.isVisible());
    EXPECT_TRUE(form3.lastCheckSucceeded());
    EXPECT_EQ(form3.frameGeometry().left(), form.frameGeometry().left());
    EXPECT_FALSE(form3.atDesignPosition());
    EXPECT_FALSE(form.rve->isReadOnly()); // the document is editable again
    EXPECT_TRUE(form.menuBar()->isEnabled());

    // The saved file checked the way lumtool does it.
    const auto reference = dir.path() / "reference";
    // The reference starts from the saved file, so the comparison covers saving and loading as
    // well as the check itself.
    std::filesystem::create_directory(reference);
    const document::Document doc = document::loadDocument(saved);
    const document::DocumentItems docItems(doc);
    std::ostringstream log;
    compiler::ConsoleHost host(log, reference, {"0", "0"});
    ASSERT_EQ(compiler::Compiler(host).start(docItems).outcome, compiler::CheckOutcome::Completed);
    EXPECT_EQ(lum::test::readFile(dir.path() / "cmpres8.dat"),
              lum::test::readFile(reference / "cmpres8.dat"));
    // The backup is compared too; a check that wrote only the program file correctly would fail
    // here.
    EXPECT_EQ(lum::test::readFile(dir.path() / "cmpres.bak"),
              lum::test::readFile(reference / "cmpres.bak"));
}

TEST_F(Form1CheckTest, TextBeforeAnyOutputEffectGetsTheCaretBeforeIt) {
    // The speed marker is no output effect, so "oops" is text with nothing to show it. The marker
    // takes one position, 0 to 1, which puts the caret at 1.
    form.insertAction(MarkerKind::Speed)->trigger();
    QTest::keyClicks(form.rve, "oops");
    form.insertAction(MarkerKind::Effect)->trigger();
    form.menuCheckTextClick();
    EXPECT_FALSE(form3.lastCheckSucceeded());
    const QTextCursor caret = form.rve->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(caret.position(), 1); // after the speed marker, before "oops"
}

TEST_F(Form1CheckTest, TextOfAnotherColourIsSelected) {
    document::Document doc;
    document::TextStyle green = document::Document::normalTextStyle();
    green.color = 0x00FF00;
    doc.textStyles.push_back(green);
    // The effect marker comes first so that the check gets past "ok " and fails on the colour, not
    // on text before any output effect.
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, 0));
    doc.append(document::TextItem{"ok ", 0});
    doc.append(document::TextItem{"green", 1});
    form.rve->loadDocument(doc);
    form.menuCheckTextClick();
    EXPECT_FALSE(form3.lastCheckSucceeded());
    EXPECT_EQ(form.rve->textCursor().selectedText(), "green");
}

TEST_F(Form1CheckTest, KeysTypedDuringTheCheckGoInAndTheCheckReadsTheDocumentOfF9) {
    form.insertAction(MarkerKind::Effect)->trigger();
    QTest::keyClicks(form.rve, "Hello");
    // Taken before the letters are queued, so the expected program holds "Hello" without "abc"
    // although the area ends up with both.
    const document::Document atF9 = form.rve->toDocument();
    typeDuringTheNextCheck("abc");
    form.mitCheck->trigger();
    EXPECT_TRUE(form3.lastCheckSucceeded());
    EXPECT_TRUE(form.rve->toPlainText().endsWith("Helloabc"));
    EXPECT_EQ(lum::test::readFile(dir.path() / "cmpres8.dat"), programOf(atF9));
}

TEST_F(Form1CheckTest, TheFaultyItemIsSelectedWhereTypingDuringTheCheckMovedIt) {
    document::Document doc;
    document::TextStyle green = document::Document::normalTextStyle();
    green.color = 0x00FF00;
    doc.textStyles.push_back(green);
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, 0));
    doc.append(document::TextItem{"ok ", 0});
    doc.append(document::TextItem{"green", 1});
    form.rve->loadDocument(doc); // the caret at the start
    // With the marker at 0 and "ok " at 1 to 3, "green" starts at 4 and is moved to 6 by the two
    // letters. Selecting the old range 4 to 9 would give "k gre", so the check has to follow the
    // item through the edit.
    typeDuringTheNextCheck("xy");
    form.menuCheckTextClick();
    EXPECT_FALSE(form3.lastCheckSucceeded());
    EXPECT_TRUE(form.rve->toPlainText().startsWith("xy"));
    EXPECT_EQ(form.rve->textCursor().selectedText(), "green");
}

TEST_F(Form1CheckTest, NoCommandChangesTheDocumentWhileACheckReadsIt) {
    form.insertAction(MarkerKind::Effect)->trigger();
    // No check runs here; the pair is called by hand so that the state between the two calls can
    // be examined.
    form.beginCheck();
    // The editing area takes the keys; the check reads its own snapshot.
    EXPECT_FALSE(form.rve->isReadOnly());
    EXPECT_FALSE(form.menuBar()->isEnabled()); // undo, paste, New, Open...
    // A disabled menu bar does not disable the actions in it, so the undo action and the value box
    // are looked at on their own.
    EXPECT_FALSE(form.mitUndo->isEnabled());
    EXPECT_FALSE(form.EffectCB->isEnabled());
    form.endCheck();
    EXPECT_TRUE(form.menuBar()->isEnabled());
    EXPECT_TRUE(form.mitUndo->isEnabled());
    EXPECT_TRUE(form.EffectCB->isEnabled());
}

} // namespace
} // namespace lum::editor
