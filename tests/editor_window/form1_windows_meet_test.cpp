/*
 * Puts the main window together with the check, calibration and link windows and tries the moments
 * when one gets in another's way. Calls run both ways: the main window is given the check and link
 * windows, while the link window calls back into it through checkForUpload. They share one
 * temporary folder, where the program to upload lies, and one pseudo-terminal, whose far end shows
 * what was sent. Recorded prompts stand in for message boxes, so a test queues its answers before
 * the action that asks for them.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/window/form3.h"
#include "editor/link/link_protocol.h"
#include "editor/link/link_texts.h"
#include "editor/link/window/form4.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/pty_pair.h"
#include "tests/support/recorded_link_prompts.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Where the editor's windows meet: the check and the link window, the
// emulator's rendezvous, closing during a transfer.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

// The editor with its check and link windows, writing into and uploading
// from a folder of the test's own, to a pseudo-terminal.
class WindowsMeetTest : public ::testing::Test {
protected:
    // The body runs once the members below are built, so the main window receives finished
    // windows. The emulator path names a file that the fixture does not create in its folder, and
    // the replaced link answers NotRunning at once, so no emulator on the machine takes part.
    WindowsMeetTest() {
        form.setCheckWindow(&form3);
        form.setLinkWindow(&form4);
        form.setEmulatorProgram(QString::fromStdString((dir.path() / "no-emulator").string()));
        form.setEmulatorLink([](instance::Request, std::chrono::milliseconds) {
            return instance::SendResult::NotRunning;
        });
        form4.setPrompts(&linkPrompts);
        form4.ComboBox1->setEditText(QString::fromStdString(pty.DevicePath()));
    }

    void writeProgram(std::size_t size) {
        lum::test::writeFile(dir.path() / "cmpres8.dat", std::string(size, '\x21'));
    }

    // Members are built in this order and destroyed in reverse. The folder and the terminal come
    // first because the windows and the reader take their paths and descriptor; the windows that
    // hold &form come after it, so they are gone before it is.
    lum::test::TempDir dir;
    lum::test::PtyPair pty;
    lum::test::FarEndReader far{pty.FarFd()};
    lum::test::RecordedPrompts linkPrompts;
    test::FakePrompts prompts;
    TForm1 form{prompts};
    calibration::TForm6 form6{dir.path(), &form};
    compiler::TForm3 form3{form, form6, dir.path(), &form};
    link::TForm4 form4{[this] { return form.checkForUpload(); }, dir.path(), &form};
};

TEST_F(WindowsMeetTest, AnUploadClickedWhileTheCheckRunsIsRefused) {
    writeProgram(4);
    form.insertAction(MarkerKind::Effect)->trigger();
    QTest::keyClicks(form.rve, "Hello");
    for (const bool checkFirst : {true, false}) {
        form4.CheckBox2->setChecked(checkFirst);
        // The expected list holds exactly one warning, so the one from the round before must go.
        linkPrompts.warnings.clear();
        // The click comes while the check lets the window's events run.
        QTimer::singleShot(0, form4.btnUpload, &QPushButton::click);
        form.menuCheckTextClick();
        EXPECT_TRUE(form3.lastCheckSucceeded());
        EXPECT_EQ(linkPrompts.warnings, std::vector<std::string>{link::texts::kWaitForCheck})
            << (checkFirst ? "check before upload ticked" : "unticked");
        EXPECT_TRUE(linkPrompts.questions.empty());
        EXPECT_FALSE(form4.transferRunning());
        // Nothing reached the far end: the refusal came before a byte was written to the port.
        EXPECT_EQ(far.Count(), 0u);
    }
}

TEST_F(WindowsMeetTest, PreviewWithoutAReachableEmulatorTellsTheUserAndKeepsTheDocument) {
    // Replaces the fixture's link with one that throws, so the failure arrives as an exception and
    // not as a SendResult.
    form.setEmulatorLink([](instance::Request, std::chrono::milliseconds) -> instance::SendResult {
        throw instance::LinkError("cannot use /tmp/lumsim8-0: it is not a folder that only this "
                                  "user may enter");
    });
    form.insertAction(MarkerKind::Effect)->trigger();
    QTest::keyClicks(form.rve, "Hello");
    form.mitPreview->trigger();
    ASSERT_EQ(prompts.errors.size(), 1u);
    // The message must name both the action that failed, the preview, and the cause carried by the
    // exception, here the folder's path.
    EXPECT_NE(prompts.errors[0].find("предварительного просмотра"), std::string::npos);
    EXPECT_NE(prompts.errors[0].find("/tmp/lumsim8-0"), std::string::npos);
    EXPECT_TRUE(form.rve->document()->isModified());
    EXPECT_TRUE(form.rve->toPlainText().endsWith("Hello"));

    // Closing, too, goes on without the emulator.
    prompts.answers.push_back(SaveAnswer::No);
    form.show();
    EXPECT_TRUE(form.close());
}

TEST_F(WindowsMeetTest, ClosingDuringAnUploadStopsItOnlyWhenTheCloseIsCertain) {
    writeProgram(link::kMaxProgramSize);
    // With the check before upload unticked, the file written above is sent as it stands.
    form4.CheckBox2->setChecked(false);
    form4.btnUpload->click();
    ASSERT_TRUE(form4.transferRunning());
    // Typing leaves the document modified, so closing has a second question to ask besides the one
    // about the transfer.
    QTest::keyClicks(form.rve, "unsaved");
    form.show();

    linkPrompts.answer = true; // stop the transfer and close: yes
    prompts.answers.push_back(SaveAnswer::Cancel);
    // Agreeing to stop the transfer is not enough: the save question is then cancelled, the window
    // stays open, and the transfer must still be running.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form4.transferRunning()); // the upload goes on
    EXPECT_EQ(prompts.questions, 1);

    prompts.answers.push_back(SaveAnswer::No);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form4.transferRunning());
    // One question about the transfer for each of the two attempts to close; the first yes is not
    // remembered.
    EXPECT_EQ(linkPrompts.questions.size(), 2u);
}

} // namespace
} // namespace lum::editor
