// What the main window keeps between runs: the recovery copy of unsaved
// changes, the recent documents, its place; and the usual shortcuts.
#include "editor/area/rich_view_edit.h"
#include "editor/document/abc_file.h"
#include "editor/window/editor_session.h"
#include "editor/window/form1.h"
#include "editor/window/recovery_prompts.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Stands in for the recovery dialogs: it records what the session shows or hands over, and answers
// the question about found copies through `answer`. The size of `lists` is the number of times the
// question was asked.
class FakeRecoveryPrompts : public RecoveryPrompts {
public:
    using Answer =
        std::function<recovery::OrphanDecision(const std::vector<recovery::OrphanCopy>&)>;

    recovery::OrphanDecision chooseOrphans(std::vector<recovery::OrphanCopy> copies) override {
        // The list is recorded before the answer is looked up, so a test can check what was
        // offered even when it gave no answer. Without one the decision is empty: nothing is
        // restored, nothing removed, and the copies stay for a later start.
        lists.push_back(copies);
        return answer ? answer(copies) : recovery::OrphanDecision{};
    }
    void showUnreadableCopy(std::string_view text, std::string_view details) override {
        errors.emplace_back(text);
        errorDetails.emplace_back(details);
    }
    void restoreInAnotherEditor(const std::string& id) override { elsewhere.push_back(id); }
    void showCopyFailure(std::string_view text) override { failures.emplace_back(text); }

    // Restores (true) or deletes (false) the copy of each row; rows beyond
    // are kept.
    void answerRows(std::vector<bool> rows) {
        // `rows` is captured by value because the function is called long after answerRows has
        // returned. With {true, false} and three copies, the first id goes to `restore`, the
        // second to `remove`, and the third to neither.
        answer = [rows](const std::vector<recovery::OrphanCopy>& copies) {
            recovery::OrphanDecision d;
            for (std::size_t i = 0; i < rows.size() && i < copies.size(); ++i)
                (rows[i] ? d.restore : d.remove).push_back(copies[i].id);
            return d;
        };
    }

    Answer answer;
    std::vector<std::vector<recovery::OrphanCopy>> lists;
    std::vector<std::string> errors;
    std::vector<std::string> errorDetails;
    std::vector<std::string> elsewhere;
    std::vector<std::string> failures;
};

// One run of the editor over the data folder `data`, on a clock the test
// moves.
struct EditorRun {
    EditorRun(const fs::path& data, recovery::Clock::time_point& now) {
        // The session gets a clock that reads the test's `now` by reference, so moving `now` moves
        // the time of each run that shares it, and `now` has to outlive the run. This happens in
        // the constructor's body, when the prompts and the form are already built.
        form.startSession(data, recoveryPrompts, [&now] { return now; });
    }
    bool close() {
        QCloseEvent event;
        // sendEvent delivers the event before it returns, so its accepted state is the window's
        // answer by then. The window object itself lives on until the run goes out of scope.
        QCoreApplication::sendEvent(&form, &event);
        return event.isAccepted();
    }
    std::string text() const { return form.rve->toPlainText().toStdString(); }
    bool modified() const { return form.rve->document()->isModified(); }

    // `form` comes last so that it is destroyed first, while the prompts it refers to still exist.
    test::FakePrompts prompts;
    FakeRecoveryPrompts recoveryPrompts;
    TForm1 form{prompts};
};

class SessionTest : public ::testing::Test {
protected:
    // Lets `s` seconds pass, the recovery timer firing as it would.
    void pass(EditorRun& run, int s) {
        // The order matters: the clock moves first, so that the tick sees the new time, and the
        // wait comes last, so that a copy the tick asked for is on disk before the test looks into
        // the folder.
        now += seconds(s);
        run.form.session()->tick();
        run.form.session()->keeper().writer().waitIdle();
    }
    std::vector<fs::path> copies() const {
        std::vector<fs::path> found;
        // With an error code, a recovery folder that does not exist gives an empty result instead
        // of an exception. The order of the files found is unspecified, so tests with several
        // copies compare their number, not their places.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data.path() / "recovery", ec))
            if (e.path().extension() == ".abc")
                found.push_back(e.path());
        return found;
    }

    // Runs are local to the tests, so they are gone before the fixture removes this folder.
    // Successive runs over the same folder play successive starts of the editor.
    lum::test::TempDir data;
    recovery::Clock::time_point now{};
};

TEST_F(SessionTest, TypingIsCopiedWithin20SecondsAndOfferedBackAfterACrash) {
    const fs::path meant = data.path() / "message.abc";
    {
        EditorRun run(data.path(), now);
        run.form.restoreDocument(document::Document{}, meant); // a named document
        QTest::keyClicks(run.form.rve, "Hello");
        pass(run, 1);
        EXPECT_TRUE(copies().empty());
        // 1 + 19 = 20 seconds after the typing the copy has to be there, though it was still
        // absent after the first second.
        pass(run, 19);
        ASSERT_EQ(copies().size(), 1u);
        QTest::keyClicks(run.form.rve, " world");
        // The second wait brings the added word into the copy. The list below has one entry with
        // both words, so the first copy was brought up to date rather than joined by another.
        pass(run, 20);
    } // gone without closing, as a killed editor goes

    // The document's own file is written empty, so the text that comes back below can only be from
    // the copy.
    document::saveDocument(document::Document{}, meant);
    EditorRun next(data.path(), now);
    next.recoveryPrompts.answerRows({true});
    next.form.session()->offerRecoveredDocuments();
    ASSERT_EQ(next.recoveryPrompts.lists.size(), 1u);
    ASSERT_EQ(next.recoveryPrompts.lists[0].size(), 1u);
    EXPECT_EQ(next.recoveryPrompts.lists[0][0].documentFile, meant);
    EXPECT_EQ(next.recoveryPrompts.lists[0][0].firstWords, "Hello world");
    EXPECT_EQ(next.text(), "Hello world");
    // The restored text differs from what the file holds, so the document must count as modified;
    // otherwise closing could drop it without a question.
    EXPECT_TRUE(next.modified());
    EXPECT_EQ(next.form.fileCommands().fileName(), meant);
    // The copy is this editor's now, and Save writes where the user meant.
    EXPECT_EQ(copies().size(), 1u);
    ASSERT_TRUE(next.form.mitSaveClick());
    // The writer is waited for before the folder is looked at, since the copy's removal may still
    // be under way when the save returns.
    next.form.session()->keeper().writer().waitIdle();
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(fs::exists(meant));
}

TEST_F(SessionTest, AllCopiesAreAskedAboutOnceAndASecondOneGoesToAnotherEditor) {
    for (const char* text : {"first", "second", "third"}) {
        // Each run ends without a close, so three copies are left behind, one for each text.
        EditorRun run(data.path(), now);
        QTest::keyClicks(run.form.rve, text);
        pass(run, 20);
    }
    EditorRun next(data.path(), now);
    // Two rows are restored and one is deleted. One window holds one document, so the first of the
    // two is loaded here and the id of the other is handed on: 3 - 1 = 2 copies remain.
    next.recoveryPrompts.answerRows({true, false, true});
    next.form.session()->offerRecoveredDocuments();
    ASSERT_EQ(next.recoveryPrompts.lists.size(), 1u);
    EXPECT_EQ(next.recoveryPrompts.lists[0].size(), 3u);
    EXPECT_TRUE(next.modified());
    ASSERT_EQ(next.recoveryPrompts.elsewhere.size(), 1u);
    EXPECT_EQ(copies().size(), 2u); // this editor's and the one handed on

    // The other editor, started with that copy's id, restores it unasked.
    EditorRun other(data.path(), now);
    ASSERT_TRUE(other.form.session()->restoreCopy(next.recoveryPrompts.elsewhere[0]));
    EXPECT_TRUE(other.recoveryPrompts.lists.empty());
    EXPECT_TRUE(other.modified());
    // The test does not assume which text was restored here, only that the two editors hold
    // different ones.
    EXPECT_NE(other.text(), next.text());
    // A copy held by a running editor is not restored twice.
    EditorRun third(data.path(), now);
    // `other` is still in scope and holds that copy, so the same id is refused now, although it
    // was accepted a moment ago.
    EXPECT_FALSE(third.form.session()->restoreCopy(next.recoveryPrompts.elsewhere[0]));
}

TEST_F(SessionTest, DeleteRemovesTheCopy) {
    {
        EditorRun run(data.path(), now);
        QTest::keyClicks(run.form.rve, "lost");
        pass(run, 20);
    }
    EditorRun next(data.path(), now);
    next.recoveryPrompts.answerRows({false});
    next.form.session()->offerRecoveredDocuments();
    ASSERT_EQ(next.recoveryPrompts.lists.size(), 1u);
    // The document was never named, so its copy is listed with an empty path.
    EXPECT_EQ(next.recoveryPrompts.lists[0].at(0).documentFile, fs::path());
    EXPECT_EQ(next.text(), "");
    EXPECT_TRUE(copies().empty());
    // `next` is still running, so the folder is not empty: the entry found is a lock file, not a
    // remnant of the copy.
    EXPECT_EQ(fs::directory_iterator(data.path() / "recovery")->path().extension(), ".lock");
}

TEST_F(SessionTest, CopiesKeptForLaterAreAskedAboutAtTheNextStart) {
    {
        EditorRun run(data.path(), now);
        QTest::keyClicks(run.form.rve, "later");
        pass(run, 20);
    }
    {
        EditorRun next(data.path(), now);
        // No answer is set here, so the fake returns the empty decision, which is how the user
        // puts the question off.
        next.form.session()->offerRecoveredDocuments();
        ASSERT_EQ(next.recoveryPrompts.lists.size(), 1u);
        EXPECT_EQ(next.text(), "");
    }
    // The run before has gone out of scope by now, so its hold on the folder cannot hide the copy
    // from this one.
    EditorRun third(data.path(), now);
    third.recoveryPrompts.answerRows({true});
    third.form.session()->offerRecoveredDocuments();
    EXPECT_EQ(third.text(), "later");
}

// A copy damaged since it was written is said in Russian, the reader's
// English only behind the details button; the copy is kept.
TEST_F(SessionTest, ADamagedCopyIsToldInRussianAndKept) {
    {
        EditorRun run(data.path(), now);
        QTest::keyClicks(run.form.rve, "kept");
        pass(run, 20);
    }
    ASSERT_EQ(copies().size(), 1u);
    // The text is valid JSON, but a number stands where the paragraphs belong, so the failure
    // comes from reading the document and not from parsing.
    lum::test::writeFile(copies()[0],
                         R"({"format": "lumcraft8-source", "version": 1, "paragraphs": 5})");
    EditorRun next(data.path(), now);
    next.recoveryPrompts.answerRows({true});
    next.form.session()->offerRecoveredDocuments();
    ASSERT_EQ(next.recoveryPrompts.errors.size(), 1u);
    const std::string& text = next.recoveryPrompts.errors[0];
    // The field name serves as the mark of the reader's own message: it must be missing from the
    // text shown and present in the details.
    EXPECT_EQ(text.find("paragraphs"), std::string::npos) << text;
    EXPECT_NE(next.recoveryPrompts.errorDetails[0].find("paragraphs"), std::string::npos);
    EXPECT_EQ(copies().size(), 1u);
}

// The name file is outside bytes: a path through ".." is made normal, and
// one that may not be the document's restores it unnamed.
TEST_F(SessionTest, ARestoredDocumentTakesOnlyANameItMayHave) {
    const fs::path meant = data.path() / "message.abc";
    document::saveDocument(document::Document{}, meant);
    // The first path leads through a folder and back to message.abc, so the document returns under
    // the plain path. The second climbs out of the data folder to a name without the .abc ending,
    // and the document returns with an empty name.
    for (const fs::path& written :
         {data.path() / "sub" / ".." / "message.abc", data.path() / ".." / ".." / "etc-passwd"}) {
        {
            EditorRun run(data.path(), now);
            run.form.restoreDocument(document::Document{}, written);
            QTest::keyClicks(run.form.rve, "x");
            pass(run, 20);
        }
        EditorRun next(data.path(), now);
        next.recoveryPrompts.answerRows({true});
        next.form.session()->offerRecoveredDocuments();
        EXPECT_EQ(next.form.fileCommands().fileName(),
                  written.filename() == "message.abc" ? meant : fs::path());
        // Closing with No removes the copy. Left in place, it would be offered in the next round
        // too, and the single answered row might then fall on the wrong one.
        next.prompts.answers = {SaveAnswer::No};
        ASSERT_TRUE(next.close());
    }
}

// A copy that cannot be written (a folder stands in its place) is told in
// the status bar and at the next save, once, until a copy is written again.
TEST_F(SessionTest, ACopyThatCannotBeWrittenIsToldOnce) {
    EditorRun run(data.path(), now);
    // The copy's file name is the writer's id plus .abc, so the test can block exactly the place
    // this run is going to write to.
    const fs::path place =
        data.path() / "recovery" / (run.form.session()->keeper().writer().id() + ".abc");
    // The folder is given something inside, so it can neither be replaced by a file nor cleared
    // away by a plain remove.
    fs::create_directories(place / "in the way");
    // Pending events are handled first, so that a notice sent through the event loop has arrived.
    // The bar is looked up as a direct child because QMainWindow::statusBar() would create one;
    // without a bar the notice is empty.
    const auto notice = [&run] {
        QCoreApplication::processEvents();
        QStatusBar* bar = run.form.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        return bar ? bar->currentMessage().toStdString() : std::string();
    };
    QTest::keyClicks(run.form.rve, "a");
    pass(run, 20);
    EXPECT_NE(notice().find("Копия несохранённого документа для восстановления после сбоя не "
                            "записана: не удалось записать файл «" +
                            place.string() + "»"),
              std::string::npos)
        << notice();
    // The document has no name yet, so this save asks for one. The save itself succeeds; what is
    // reported beside it is the failed copy.
    run.prompts.saveChoices.push_back(data.path() / "saved.abc");
    ASSERT_TRUE(run.form.mitSaveClick());
    ASSERT_EQ(run.recoveryPrompts.failures.size(), 1u);
    EXPECT_EQ(run.recoveryPrompts.failures[0], notice());
    // Failing on: told no more.
    QTest::keyClicks(run.form.rve, "b");
    pass(run, 20);
    ASSERT_TRUE(run.form.mitSaveClick());
    // The second save comes after another failed write, yet the count stays at 1, because no copy
    // was written in between.
    EXPECT_EQ(run.recoveryPrompts.failures.size(), 1u);
    // Written again, then failing again: told again.
    fs::remove_all(place);
    // With the place free again the next copy succeeds, which clears the status bar and makes a
    // later failure count as new.
    QTest::keyClicks(run.form.rve, "c");
    pass(run, 20);
    EXPECT_EQ(notice(), "");
    // The place is an ordinary file now, the copy just written, so a plain remove is enough before
    // the folder is put back.
    fs::remove(place);
    fs::create_directories(place / "in the way");
    QTest::keyClicks(run.form.rve, "d");
    pass(run, 20);
    EXPECT_NE(notice(), "");
    ASSERT_TRUE(run.form.mitSaveClick());
    EXPECT_EQ(run.recoveryPrompts.failures.size(), 2u);
}

TEST_F(SessionTest, ANormalCloseWithNoLeavesNothingToOffer) {
    {
        EditorRun run(data.path(), now);
        QTest::keyClicks(run.form.rve, "unwanted");
        pass(run, 20);
        ASSERT_EQ(copies().size(), 1u);
        run.prompts.answers = {SaveAnswer::No};
        ASSERT_TRUE(run.close());
        run.form.session()->keeper().writer().waitIdle();
        // The run object still exists here, but its window has closed: the lock file must be gone
        // as well as the copy, so the folder is quite empty.
        EXPECT_TRUE(fs::is_empty(data.path() / "recovery"));
    }
    EditorRun next(data.path(), now);
    next.form.session()->offerRecoveredDocuments();
    EXPECT_TRUE(next.recoveryPrompts.lists.empty());
}

TEST_F(SessionTest, NewRemovesTheCopy) {
    EditorRun run(data.path(), now);
    QTest::keyClicks(run.form.rve, "abc");
    pass(run, 20);
    ASSERT_EQ(copies().size(), 1u);
    // The answer is queued before the command because the fake is asked while mitNewClick runs. No
    // lets the text go, and the copy must go with it while the editor runs on.
    run.prompts.answers = {SaveAnswer::No};
    run.form.mitNewClick();
    run.form.session()->keeper().writer().waitIdle();
    EXPECT_TRUE(copies().empty());
}

TEST_F(SessionTest, ARunningEditorsCopyIsNotOffered) {
    EditorRun first(data.path(), now);
    QTest::keyClicks(first.form.rve, "mine");
    pass(first, 20);
    // `first` stays in scope, so two editors share the data folder. The second must neither ask
    // about the other's copy nor remove it.
    EditorRun second(data.path(), now);
    second.form.session()->offerRecoveredDocuments();
    EXPECT_TRUE(second.recoveryPrompts.lists.empty());
    EXPECT_EQ(copies().size(), 1u);
}

// Collects the texts of the recent entries in the session's order and, on the way, compares each
// one's index in the File menu with that of Exit.
std::vector<std::string> recentMenu(const TForm1& form) {
    std::vector<std::string> texts;
    const QList<QAction*> actions = form.fileMenu()->actions();
    for (QAction* a : form.session()->recentActions()) {
        EXPECT_LT(actions.indexOf(a), actions.indexOf(form.mitExit));
        texts.push_back(a->text().toStdString());
    }
    return texts;
}

TEST_F(SessionTest, RecentDocumentsAreListedAboveExitAndKeptBetweenRuns) {
    const fs::path a = data.path() / "a.abc";
    const fs::path b = data.path() / "b.abc";
    document::saveDocument(document::Document{}, a);
    document::saveDocument(document::Document{}, b);
    {
        EditorRun run(data.path(), now);
        ASSERT_TRUE(run.form.openFile(a));
        ASSERT_TRUE(run.form.openFile(b));
        // The file opened last comes first, and the number before the path is its place in the
        // list, counted from 1.
        EXPECT_EQ(recentMenu(run.form),
                  (std::vector<std::string>{"&1 " + b.string(), "&2 " + a.string()}));
    }
    EditorRun next(data.path(), now);
    EXPECT_EQ(recentMenu(next.form),
              (std::vector<std::string>{"&1 " + b.string(), "&2 " + a.string()}));
    // Choosing one opens it.
    next.form.session()->recentActions()[1]->trigger();
    // The entry at index 1 was a.abc. Opening it also moves it to the front, which leaves b.abc at
    // index 1 for the next step.
    EXPECT_EQ(next.form.fileCommands().fileName(), a);

    // A file that is gone is reported and leaves the list, for good.
    fs::remove(b);
    next.form.session()->recentActions()[1]->trigger();
    // Events are run before the list is read again, so that work put off until the triggered
    // action has returned is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(next.prompts.errors.size(), 1u);
    EXPECT_EQ(recentMenu(next.form), (std::vector<std::string>{"&1 " + a.string()}));
    // A fresh run over the same folder shows that the removal was stored and not just made in the
    // open menu.
    EditorRun third(data.path(), now);
    EXPECT_EQ(recentMenu(third.form), (std::vector<std::string>{"&1 " + a.string()}));
}

TEST_F(SessionTest, TheWindowOpensWhereItWasLeft) {
    {
        EditorRun run(data.path(), now);
        // Nothing has been stored yet, so this call has to leave the window at its starting size.
        run.form.session()->restorePlace();
        // The first run: the designed size (wider where the value bar needs it).
        EXPECT_EQ(run.form.size(), QSize(run.form.minimumWidth(), 424));
        EXPECT_GE(run.form.width(), 528);
        run.form.setGeometry(40, 50, 700, 450);
        // The run ends with a real close, not just the end of the scope, and the next run must
        // come up with the rectangle set above.
        ASSERT_TRUE(run.close());
    }
    EditorRun next(data.path(), now);
    next.form.session()->restorePlace();
    EXPECT_EQ(next.form.geometry(), QRect(40, 50, 700, 450));
}

TEST(Form1Shortcuts, TheUsualShortcutsAreShownInTheMenus) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    // Gathers the shortcuts of the actions lying directly in the top menus, keyed by the text
    // shown. The whole maps are compared, so a missing shortcut, a changed one and an unexpected
    // extra one all fail the test.
    std::map<std::string, std::string> shown;
    for (QAction* menu : form.menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (!a->shortcut().isEmpty())
                shown[a->text().toStdString()] = a->shortcut().toString().toStdString();
    const std::map<std::string, std::string> expected = {
        {"&Новый", "Ctrl+N"},
        {"&Открыть...", "Ctrl+O"},
        {"&Сохранить", "Ctrl+S"},
        {"Сохранить &как...", "Ctrl+Shift+S"},
        {"&Отменить ввод", "Ctrl+Z"},
        {"&Повторить ввод", "Ctrl+Y"},
        {"&Вырезать", "Ctrl+X"},
        {"&Копировать", "Ctrl+C"},
        {"В&ставить", "Ctrl+V"},
        {"У&далить", "Del"},
        {"В&ыделить все", "Ctrl+A"},
        {"&Найти...", "Ctrl+F"},
        {"Проверить исходный текст...", "F9"},
        {"Предварительный просмотр...", "F11"},
        {"Живой просмотр", "Ctrl+F11"},
        {"Связь со строкой...", "F12"},
    };
    EXPECT_EQ(shown, expected);
}

TEST(Form1Shortcuts, CtrlSSaves) {
    lum::test::TempDir dir;
    test::FakePrompts prompts;
    TForm1 form{prompts};
    form.show();
    // Qt matches menu shortcuts against the active window, so the keys are sent only once the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.rve->setFocus();
    // The document is unnamed, so Ctrl+S has to ask for a file. The choice is queued beforehand
    // because the key press does not return until the save is done.
    prompts.saveChoices.push_back(dir.path() / "typed.abc");
    QTest::keyClicks(form.rve, "abc");
    QTest::keyClick(form.rve, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(dir.path() / "typed.abc"));
    EXPECT_FALSE(form.rve->document()->isModified());
    // The editing keys still work in the editing area: the typing is one
    // undo step.
    QTest::keyClick(form.rve, Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z empties the document, which also shows that saving keeps the undo history.
    EXPECT_TRUE(form.rve->toPlainText().isEmpty());
}

TEST(Form1Shortcuts, WaitWhileACheckReadsTheDocument) {
    lum::test::TempDir dir;
    test::FakePrompts prompts;
    TForm1 form{prompts};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.rve, "abc");
    // Both answers are prepared so that a shortcut that got through would leave a trace: New would
    // drop the text after its question, and Save would create typed.abc.
    prompts.answers = {SaveAnswer::No};
    prompts.saveChoices.push_back(dir.path() / "typed.abc");
    form.beginCheck();
    for (const char* key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S"})
        QTest::keySequence(&form, QKeySequence(key));
    // The check ends before the results are examined, so a command merely held back and then
    // carried out at that point could show up as well.
    form.endCheck();
    EXPECT_EQ(form.rve->toPlainText(), "abc");
    EXPECT_EQ(prompts.questions, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "typed.abc"));
}

} // namespace
} // namespace lum::editor
