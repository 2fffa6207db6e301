/*
 * Runs CheckSession against a fake editor, view and calibration fields, while the program goes to
 * a real temporary folder. The session takes the document from the editor, walks its items, lets
 * the view run after each one and hands the document back; the begun and ended counts check that
 * pairing. The view's callback is the way into a running check: a test calls stop or start from
 * inside it at a chosen item. Results are read from the outcome, the window state, the fields and
 * the bytes on disk.
 */
#include "editor/compiler/check_session.h"
#include "editor/compiler/check_texts.h"
#include "tests/compiler/doc_builder.h"
#include "tests/support/fake_checked_editor.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::CheckSession;
using compiler::CheckWindowState;
using compiler::Sensor;
using compiler::StateChange;
using compiler::WindowForm;

class FakeView final : public compiler::CheckView {
public:
    void stateChanged(const CheckWindowState&, StateChange change) override {
        changes.push_back(change);
    }
    // The count rises before the callback, so a callback that waits for 4 acts once the fourth
    // item is done. Calling an empty std::function would throw, hence the test of onRun.
    void letUserInterfaceRun() override {
        ++runs;
        if (onRun)
            onRun(runs);
    }
    void showErrorMessage(std::string_view caption, std::string_view text) override {
        messages.push_back(std::string(caption) + " | " + std::string(text));
    }

    std::vector<StateChange> changes;
    int runs = 0;
    std::function<void(int)> onRun; // gets the number of the item just done, from 1
    std::vector<std::string> messages;
};

class Fields final : public compiler::CalibrationFields {
public:
    std::string calibrationText(Sensor s) const override {
        return s == Sensor::Pressure ? pressure : humidity;
    }
    void setCalibrationText(Sensor s, const std::string& text) override {
        (s == Sensor::Pressure ? pressure : humidity) = text;
    }
    std::string pressure = "300";
    std::string humidity = "-1";
};

// The effect and nine texts are items 0 to 9, so an item appended later is number 10.
Document tenItems() {
    DocBuilder b;
    b.effect(1);
    for (int i = 0; i < 9; ++i)
        b.text("ab");
    return b.doc;
}

class Session : public ::testing::Test {
protected:
    std::string program() const { return readFile(dir.path() / "cmpres8.dat"); }

    // Members are constructed in this order. The session stays last because its initialiser uses
    // the editor, the fields, the folder and the view.
    TempDir dir;
    Document doc = tenItems();
    FakeCheckedEditor editor{doc};
    Fields fields;
    FakeView view;
    CheckSession session{editor, fields, dir.path(), view};
};

TEST_F(Session, CompletedCheckLeavesTheShortFormAndNormalisedFields) {
    const auto result = session.start();
    EXPECT_EQ(result.outcome, CheckOutcome::Completed);
    EXPECT_TRUE(session.lastCheckSucceeded());
    EXPECT_FALSE(session.running());
    const CheckWindowState& s = session.state();
    EXPECT_EQ(s.form, WindowForm::Short);
    EXPECT_TRUE(s.startEnabled);
    // A completed check adds no line of its own and selects nothing.
    EXPECT_EQ(s.log, std::vector<std::string>{std::string(compiler::kStartLine)});
    EXPECT_FALSE(s.lastLineSelected);
    EXPECT_EQ(s.progressMaximum, 10u);
    EXPECT_EQ(s.progressPosition, 10u);
    EXPECT_EQ(view.runs, 10); // once per item
    EXPECT_EQ(editor.begun, 1);
    EXPECT_EQ(editor.ended, 1);
    // 300 is 0x12C, whose low byte 0x2C is 44; -1 becomes 0xFF, or 255. The same two bytes end the
    // program.
    EXPECT_EQ(fields.pressure, "44");
    EXPECT_EQ(fields.humidity, "255");
    EXPECT_EQ(hex(program().substr(program().size() - 2)), "2C FF");
}

TEST_F(Session, StopEndsTheWalkAfterTheItemInHandAndSelectsTheStartLine) {
    // stop is only a request: the fourth item is finished first, which gives four runs and
    // position 4 of 10.
    view.onRun = [&](int done) {
        if (done == 4)
            session.stop();
    };
    EXPECT_EQ(session.start().outcome, CheckOutcome::Stopped);
    EXPECT_FALSE(session.lastCheckSucceeded());
    EXPECT_EQ(view.runs, 4);
    const CheckWindowState& s = session.state();
    EXPECT_EQ(s.form, WindowForm::Tall);
    EXPECT_TRUE(s.lastLineSelected);
    EXPECT_EQ(s.log.back(), compiler::kStartLine);
    EXPECT_EQ(s.progressPosition, 4u);
    EXPECT_TRUE(s.startEnabled);
    EXPECT_EQ(editor.ended, 1);
    // The program is closed in good form: end marker and both values.
    EXPECT_EQ(hex(program().substr(program().size() - 3)), "03 2C FF");
}

TEST_F(Session, StopWhileIdleIsForgottenByTheNextCheck) {
    // With no check running, stop reports no change, and the request must not survive into the
    // next start, which walks all ten items.
    session.stop();
    EXPECT_TRUE(view.changes.empty());
    EXPECT_EQ(session.start().outcome, CheckOutcome::Completed);
    EXPECT_EQ(view.runs, 10);
}

TEST_F(Session, SecondStartWhileRunningDoesNothing) {
    // The optional shows that the nested start was reached at all. It is refused before the editor
    // is asked for the document again, so begun stays 1.
    std::optional<compiler::CheckResult> nested;
    view.onRun = [&](int done) {
        if (done == 2)
            nested = session.start();
    };
    EXPECT_EQ(session.start().outcome, CheckOutcome::Completed);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->outcome, CheckOutcome::NotStarted);
    EXPECT_EQ(editor.begun, 1);
    EXPECT_EQ(editor.ended, 1);
}

TEST(SessionError, DocumentErrorPointsTheEditorAtTheItem) {
    Document doc = tenItems();
    // Black on black is refused as a text colour. Ten good items come first, so the fault is item
    // 10, counted from 0.
    doc.append(document::TextItem{"x", doc.textStyleFor(image::kBlack, image::kBlack)});
    TempDir dir;
    FakeCheckedEditor editor{doc};
    Fields fields;
    FakeView view;
    CheckSession session{editor, fields, dir.path(), view};
    const auto result = session.start();
    EXPECT_EQ(result.outcome, CheckOutcome::Failed);
    EXPECT_EQ(result.item, 10u);
    EXPECT_EQ(editor.selected, std::optional<std::size_t>(10));
    EXPECT_EQ(editor.focused, 1);
    EXPECT_EQ(session.state().log.back(), compiler::kTextColourLine);
    EXPECT_TRUE(session.state().lastLineSelected);
    EXPECT_FALSE(session.lastCheckSucceeded());
}

TEST_F(Session, ExceptionDuringTheWalkStillGivesTheDocumentBack) {
    editor.items.failAt = 5;
    // start lets the exception out, but the document must be released and the button enabled by
    // then, or no later check could begin. The second start below proves that the same session
    // still works.
    EXPECT_THROW(session.start(), std::runtime_error);
    EXPECT_EQ(editor.ended, 1);
    EXPECT_FALSE(editor.held);
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(session.state().startEnabled);
    EXPECT_FALSE(session.lastCheckSucceeded());
    editor.items.failAt.reset();
    EXPECT_EQ(session.start().outcome, CheckOutcome::Completed);
}

TEST_F(Session, UncreatableFilesLeaveOnlyTheStartLine) {
    // A regular file stands where a parent folder is needed, so the path below it can be neither
    // created nor opened.
    writeFile(dir.path() / "file", "");
    CheckSession blocked{editor, fields, dir.path() / "file" / "sub", view};
    EXPECT_EQ(blocked.start().outcome, CheckOutcome::CannotCreate);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], std::string(compiler::kCheckCaption) + " | " +
                                    std::string(compiler::kCannotCreateText));
    const CheckWindowState& s = blocked.state();
    // The window stays tall, since the short form belongs to a completed check. The document had
    // been taken all the same and is given back.
    EXPECT_EQ(s.form, WindowForm::Tall);
    EXPECT_TRUE(s.startEnabled);
    EXPECT_EQ(s.log, std::vector<std::string>{std::string(compiler::kStartLine)});
    EXPECT_FALSE(s.lastLineSelected);
    EXPECT_EQ(editor.ended, 1);
    EXPECT_EQ(fields.pressure, "300"); // no finish step ran
    EXPECT_FALSE(blocked.lastCheckSucceeded());
}

TEST_F(Session, ShowingTheWindowResetsTheProgress) {
    session.start();
    // Drops the changes reported by the check, so that the list holds just what windowShown
    // reports.
    view.changes.clear();
    session.windowShown();
    EXPECT_EQ(session.state().progressPosition, 0u);
    EXPECT_EQ(view.changes, std::vector<StateChange>{StateChange::Progress});
}

} // namespace
} // namespace lum::test
