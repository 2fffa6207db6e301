/*
 * Runs whole checks through the check window and looks at what is left behind: the log, the
 * progress bar, the window's height, the files written and the calls made to the fake editor. A
 * rig joins the window to that editor, a calibration dialog and a temporary folder, and records
 * message boxes and finish signals. startCheck returns when the check is over, so results can be
 * tested straight after it. Tests that must act in the middle of a check hook the progress bar's
 * valueChanged signal or the editor's onBegin, which run inside startCheck.
 */
#include "editor/compiler/check_texts.h"
#include "editor/compiler/window/check_picture.h"
#include "tests/check_window/check_window_fixture.h"
#include "tests/compiler/doc_builder.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::TForm3;

const std::string kStart(compiler::kStartLine);

// Gives 1 + 2 * texts items: the effect, then a text and a pause for each round. The default of 3
// makes 7 items, 10 makes 21 and 20 makes 41. The progress bar counts these items, so the
// positions used in the tests depend on this layout.
Document goodDocument(int texts = 3) {
    DocBuilder b;
    b.effect(2);
    for (int i = 0; i < texts; ++i)
        b.text("Да").pause(1);
    return b.doc;
}

TEST(CheckWindow, IsAHiddenTopmostToolWindowAtItsDesignedPlace) {
    CheckWindowRig rig(goodDocument());
    TForm3& form = rig.form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.windowTitle().toStdString(), compiler::kCheckWindowCaption);
    EXPECT_TRUE(form.atDesignPosition());
    EXPECT_EQ(form.width(), TForm3::kDesignWidth);
    EXPECT_EQ(form.btnStart->text(), QStringLiteral("Проверить"));
    EXPECT_FALSE(form.btnStart->icon().isNull());
    EXPECT_EQ(form.Button2->text(), QStringLiteral("stop"));
    EXPECT_TRUE(form.RichView1->isReadOnly());
}

// Adding a bool counts the pixels that match exactly; blended edge pixels count as neither colour.
// The limits are far below the 225 pixels of the picture, so small changes to the drawing do not
// break the test.
TEST(CheckWindow, CheckPictureIsARedTickOnAWhitePage) {
    const QImage picture = compiler::checkPicture().toImage();
    EXPECT_EQ(picture.size(), QSize(15, 15));
    int red = 0;
    int white = 0;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c == QColor(255, 0, 0);
            white += c == QColor(Qt::white);
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 40);
}

TEST(CheckWindow, GoodDocumentEndsInTheShortFormWithTheFilesWritten) {
    CheckWindowRig rig(goodDocument());
    rig.form.startCheck();
    TForm3& form = rig.form;
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.checkRunning());
    EXPECT_TRUE(form.lastCheckSucceeded());
    EXPECT_EQ(rig.finished, std::vector<bool>{true});
    EXPECT_EQ(form.height(), TForm3::kShortHeight);
    EXPECT_TRUE(form.btnStart->isEnabled());
    EXPECT_EQ(rig.logText(), kStart);
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
    // One step per item: one effect, three texts and three pauses.
    EXPECT_EQ(form.ProgressBar1->maximum(), 7);
    // The last of these bytes, C4, is the Windows-1251 code of Д, the first letter of the text
    // "Да".
    EXPECT_EQ(hex(rig.program().substr(0, 5)), "02 01 00 02 C4");
    EXPECT_TRUE(std::filesystem::exists(rig.outputFolder / "cmpres.bak"));
    EXPECT_EQ(rig.editor.begun, 1);
    // Begin and end must pair up, however the check turns out; the failing checks below test the
    // end call too.
    EXPECT_EQ(rig.editor.ended, 1);
    EXPECT_GE(rig.editor.broughtToFront, 1);
    EXPECT_TRUE(rig.prompts.empty());
}

TEST(CheckWindow, DocumentErrorEndsTallWithTheErrorLineSelected) {
    DocBuilder b;
    b.effect(0).text("ok").styled("x", 0x00FF00, image::kNoColour);
    CheckWindowRig rig(b.doc);
    rig.form.startCheck();
    EXPECT_FALSE(rig.form.lastCheckSucceeded());
    EXPECT_EQ(rig.finished, std::vector<bool>{false});
    EXPECT_EQ(rig.form.height(), TForm3::kTallHeight);
    EXPECT_TRUE(rig.form.btnStart->isEnabled());
    const std::string line(compiler::kTextColourLine);
    EXPECT_EQ(rig.logText(), kStart + "\n" + line);
    EXPECT_EQ(rig.selectedText(), line);
    // Items count from zero: the effect is 0, "ok" is 1, and the text with the refused colour is
    // 2.
    EXPECT_EQ(rig.editor.selected, std::optional<std::size_t>(2));
}

// Presses Esc in the window when the progress bar reaches `position`.
void pressEscAt(TForm3& form, int position) {
    // The key is sent from inside valueChanged, so the window handles it while startCheck is still
    // on the stack. The connection lasts as long as the form and would fire again in a later check
    // that reaches the same position.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form,
                     [&form, position](int value) {
                         if (value == position)
                             QTest::keyClick(&form, Qt::Key_Escape);
                     });
}

TEST(CheckWindow, EscDuringACheckStopsItAfterTheItemInHand) {
    // 20 texts make 41 items, so a stop at 5 cannot be mistaken for a normal end.
    CheckWindowRig rig(goodDocument(20));
    rig.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.form));
    rig.form.RichView1->setFocus(); // the log does not keep Esc for itself
    pressEscAt(rig.form, 5);
    rig.form.startCheck();
    EXPECT_EQ(rig.form.session().lastOutcome(), CheckOutcome::Stopped);
    EXPECT_FALSE(rig.form.lastCheckSucceeded());
    EXPECT_EQ(rig.finished, std::vector<bool>{false});
    // A further item would have moved the bar to 6.
    EXPECT_EQ(rig.form.ProgressBar1->value(), 5);
    EXPECT_EQ(rig.form.height(), TForm3::kTallHeight);
    EXPECT_EQ(rig.logText(), kStart); // no line of its own
    // As the stop adds no line, the selection falls on the start line.
    EXPECT_EQ(rig.selectedText(), kStart);
    EXPECT_TRUE(rig.form.btnStart->isEnabled());
    // Closed in good form: the end marker and both calibration bytes.
    const std::string program = rig.program();
    // The calibration bytes are 00 because the rig's folder holds no sensor.ini, so both fields
    // start as "0".
    EXPECT_EQ(hex(program.substr(program.size() - 3)), "03 00 00");
}

TEST(CheckWindow, SecondCheckKeepsThePlaceAndWidthTheUserGaveIt) {
    CheckWindowRig rig(goodDocument());
    TForm3& form = rig.form;
    form.startCheck();
    form.move(300, 200);
    form.resize(700, 90);
    EXPECT_FALSE(form.atDesignPosition());
    form.close();
    EXPECT_FALSE(form.isVisible()); // closing only hides

    form.startCheck();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), QPoint(300, 200));
    EXPECT_EQ(form.width(), 700);
    // The height of 90 given above is dropped, while the position and the width stay.
    EXPECT_EQ(form.height(), TForm3::kShortHeight); // each check sets the height
    EXPECT_EQ(form.RichView1->width(), 700);
    // The bar follows the window's width, staying 100 pixels narrower: 700 - 100.
    EXPECT_EQ(form.ProgressBar1->width(), 600);
}

TEST(CheckWindow, CheckOfAHiddenWindowShowsItWithTheProgressAtZero) {
    CheckWindowRig rig(goodDocument());
    TForm3& form = rig.form;
    form.startCheck();
    // The bar must stand at its end here, or finding it at zero later would prove nothing.
    ASSERT_EQ(form.ProgressBar1->value(), 7);
    form.hide();
    std::optional<std::pair<bool, int>> atStart;
    // Set after the first check, so it records the second one. The value stays empty if the hook
    // is not called, and the comparison then fails.
    rig.editor.onBegin = [&] { atStart = {form.isVisible(), form.ProgressBar1->value()}; };
    form.startCheck();
    EXPECT_EQ(atStart, std::make_optional(std::pair(true, 0)));
}

TEST(CheckWindow, StartWhileACheckRunsDoesNothing) {
    CheckWindowRig rig(goodDocument(10));
    TForm3& form = rig.form;
    bool runningSeen = false;
    // Both ways of starting are tried from within the running check. Had either one begun a second
    // check, begun would be above 1 and finished would hold more than one entry.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
        if (value != 3)
            return;
        runningSeen = form.checkRunning() && !form.btnStart->isEnabled();
        form.startCheck();
        form.btnStartClick();
    });
    form.startCheck();
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(rig.editor.begun, 1);
    EXPECT_EQ(rig.finished, std::vector<bool>{true});
}

TEST(CheckWindow, UnwritableOutputFolderLeavesItIdleAndNotStarted) {
    TempDir elsewhere;
    // A plain file where a parent folder should be makes the output folder impossible to create.
    // Unlike missing permissions, this also holds for root.
    writeFile(elsewhere.path() / "file", "");
    CheckWindowRig rig(goodDocument(), elsewhere.path() / "file" / "out");
    TForm3& form = rig.form;
    form.startCheck();
    ASSERT_EQ(rig.prompts.size(), 1u);
    EXPECT_EQ(rig.prompts[0].owner, &form);
    EXPECT_EQ(rig.prompts[0].caption.toStdString(), compiler::kCheckCaption);
    EXPECT_EQ(rig.prompts[0].text.toStdString(), compiler::kCannotCreateText);
    EXPECT_EQ(form.session().lastOutcome(), CheckOutcome::CannotCreate);
    EXPECT_FALSE(form.lastCheckSucceeded());
    EXPECT_EQ(rig.finished, std::vector<bool>{false});
    EXPECT_EQ(form.height(), TForm3::kTallHeight);
    EXPECT_TRUE(form.btnStart->isEnabled());
    EXPECT_EQ(rig.logText(), kStart);
    // Nothing is selected in this case, unlike after a stop or a document error.
    EXPECT_EQ(rig.selectedText(), "");
    EXPECT_EQ(rig.editor.ended, 1);
}

TEST(CheckWindow, FailureInsideTheWalkIsReportedAndTheWindowRecovers) {
    CheckWindowRig rig(goodDocument());
    // The fake throws at item 3, after the check has begun. The error's text must reach the
    // message box, and the button, the running flag and the editor must all be released as after a
    // normal end.
    rig.editor.items.failAt = 3;
    rig.form.startCheck();
    ASSERT_EQ(rig.prompts.size(), 1u);
    EXPECT_EQ(rig.prompts[0].text, QStringLiteral("item 3 cannot be read"));
    EXPECT_EQ(rig.finished, std::vector<bool>{false});
    EXPECT_TRUE(rig.form.btnStart->isEnabled());
    EXPECT_FALSE(rig.form.checkRunning());
    EXPECT_EQ(rig.editor.ended, 1);
}

} // namespace
} // namespace lum::test
