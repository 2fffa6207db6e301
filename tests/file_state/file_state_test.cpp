/*
 * Checks how FileState decides between asking, saving and naming, with no window or disk involved.
 * A fake content and fake dialogs get their answers in advance and record what was asked of them.
 * Each table row sets up one state, runs one command and compares the return value, dialogs,
 * writes, name and flags. A separate test counts the calls of the name listener.
 */
#include "editor/filestate/file_state.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace lum::editor {
namespace {

namespace fs = std::filesystem;

// Content that records where it was written and whether its changes were
// given up; a write succeeds unless the test says otherwise.
class FakeContent : public FileContent {
public:
    bool isModified() const override { return modified; }
    // The path is noted before the outcome is decided, so a failed write appears in written as
    // well. Only a write that works clears the modified flag.
    bool writeTo(const fs::path& path) override {
        written.push_back(path.string());
        if (writeWorks)
            modified = false;
        return writeWorks;
    }
    // Leaves modified as it is, which is why the rows answered No expect the content to be still
    // modified and also given up.
    void changesGivenUp() override { givenUp = true; }

    bool modified = false;
    bool writeWorks = true;
    bool givenUp = false;
    std::vector<std::string> written;
};

using FakeDialogs = test::FakeFileDialogs<>;

constexpr SaveQuestion kQuestion{"Caption", "Save?"};
// The form in which the fake dialogs record kQuestion: caption, colon, text. It must change
// together with kQuestion.
const std::string kAsked = "Caption: Save?";
const std::string kSaveDialog = FakeDialogs::kSaveDialog;

enum class Command { ModifiedCheck, Save, SaveAs };

// One file command in one state. The content is named "old" or unnamed; the
// save dialog, when shown, chooses "new" or is cancelled. In the table, "on"
// is whether the command went on, "mod." the modified flag before and after.
struct RuleCase {
    std::string name;
    Command command;
    bool modified;
    // The Save and Save as rows put Cancel here, so a question asked by mistake would not pass for
    // consent, and it would also appear in shown.
    SaveAnswer answer; // asked only by the modified check
    bool named;
    bool dialogChooses;
    bool writeWorks;
    // What came of it.
    bool goesOn;
    // In order of appearance: for unnamed content answered with Yes, the question comes first and
    // the save dialog second.
    std::vector<std::string> shown;
    std::vector<std::string> written;
    // Empty when the content is still unnamed afterwards.
    std::string nameAfter;
    bool modifiedAfter;
    bool givenUp;
};
LUM_TEST_NAMED_ROWS(RuleCase)

class FileRules : public testing::TestWithParam<RuleCase> {};

TEST_P(FileRules, AskSaveAndNameAsTheWindowsShare) {
    const RuleCase& c = GetParam();
    FakeContent content;
    FakeDialogs dialogs;
    FileState file(content, dialogs, kQuestion);
    if (c.named)
        file.setFileName("old");
    content.modified = c.modified;
    content.writeWorks = c.writeWorks;
    // One answer and one dialog choice are supplied whether or not the row needs them; the
    // comparison of dialogs.shown tells which dialogs were really reached.
    dialogs.answers = {c.answer};
    // An empty optional stands for a cancelled save dialog.
    dialogs.saveChoices = {c.dialogChooses ? std::optional(fs::path("new")) : std::nullopt};

    bool wentOn = false;
    switch (c.command) {
    case Command::ModifiedCheck:
        // True means the caller may go on, which covers unmodified content, changes given up and
        // changes saved. Cancel, a failed write and a cancelled save dialog give false.
        wentOn = file.modifiedCheck();
        break;
    case Command::Save:
        wentOn = file.save();
        break;
    case Command::SaveAs:
        wentOn = file.saveAs();
        break;
    }

    EXPECT_EQ(wentOn, c.goesOn);
    // The whole list is compared, so a dialog too many fails the row just as a missing one does.
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_EQ(content.written, c.written);
    EXPECT_EQ(file.fileName(), fs::path(c.nameAfter));
    EXPECT_EQ(content.modified, c.modifiedAfter);
    EXPECT_EQ(content.givenUp, c.givenUp);
}

// Short names for the table columns. To read a row, take "Yes unnamed with a failed save stops":
// the content is modified, so the question is shown; Yes with no name leads to the save dialog,
// which chooses "new"; the write to "new" is recorded but fails. So the command returns false, the
// name stays empty and the content stays modified.
constexpr auto Check = Command::ModifiedCheck;
constexpr auto Yes = SaveAnswer::Yes;
constexpr auto No = SaveAnswer::No;
constexpr auto Cancel = SaveAnswer::Cancel;
constexpr bool kNamed = true, kUnnamed = false;
constexpr bool kChooses = true, kCancelled = false;
constexpr bool kWrites = true, kFails = false;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FileRules,
    testing::Values(
        //       name                                           command          mod.   answer  named     dialog      write    on     shown                  written  name   mod.   given up
        RuleCase{"unmodified asks nothing",                     Check,           false, Yes,    kNamed,   kChooses,   kWrites, true,  {},                    {},      "old", false, false},
        RuleCase{"unmodified unnamed asks nothing",             Check,           false, Yes,    kUnnamed, kChooses,   kWrites, true,  {},                    {},      "",    false, false},
        RuleCase{"Cancel keeps everything",                     Check,           true,  Cancel, kNamed,   kChooses,   kWrites, false, {kAsked},              {},      "old", true,  false},
        RuleCase{"Cancel keeps the unnamed content",            Check,           true,  Cancel, kUnnamed, kChooses,   kWrites, false, {kAsked},              {},      "",    true,  false},
        RuleCase{"No gives the changes up",                     Check,           true,  No,     kNamed,   kChooses,   kWrites, true,  {kAsked},              {},      "old", true,  true},
        RuleCase{"No gives unnamed changes up",                 Check,           true,  No,     kUnnamed, kChooses,   kWrites, true,  {kAsked},              {},      "",    true,  true},
        RuleCase{"Yes saves to the name",                       Check,           true,  Yes,    kNamed,   kChooses,   kWrites, true,  {kAsked},              {"old"}, "old", false, false},
        RuleCase{"Yes with a failed save stops",                Check,           true,  Yes,    kNamed,   kChooses,   kFails,  false, {kAsked},              {"old"}, "old", true,  false},
        RuleCase{"Yes unnamed saves as",                        Check,           true,  Yes,    kUnnamed, kChooses,   kWrites, true,  {kAsked, kSaveDialog}, {"new"}, "new", false, false},
        RuleCase{"Yes unnamed with a failed save stops",        Check,           true,  Yes,    kUnnamed, kChooses,   kFails,  false, {kAsked, kSaveDialog}, {"new"}, "",    true,  false},
        RuleCase{"Yes unnamed with the dialog cancelled stops", Check,           true,  Yes,    kUnnamed, kCancelled, kWrites, false, {kAsked, kSaveDialog}, {},      "",    true,  false},
        RuleCase{"Save writes to the name without a dialog",    Command::Save,   true,  Cancel, kNamed,   kChooses,   kWrites, true,  {},                    {"old"}, "old", false, false},
        RuleCase{"Save that fails keeps it modified",           Command::Save,   true,  Cancel, kNamed,   kChooses,   kFails,  false, {},                    {"old"}, "old", true,  false},
        RuleCase{"Save unnamed falls back to Save as",          Command::Save,   true,  Cancel, kUnnamed, kChooses,   kWrites, true,  {kSaveDialog},         {"new"}, "new", false, false},
        RuleCase{"Save unnamed cancelled stays unnamed",        Command::Save,   true,  Cancel, kUnnamed, kCancelled, kWrites, false, {kSaveDialog},         {},      "",    true,  false},
        RuleCase{"Save as takes the new name",                  Command::SaveAs, false, Cancel, kNamed,   kChooses,   kWrites, true,  {kSaveDialog},         {"new"}, "new", false, false},
        RuleCase{"Save as that fails keeps the old name",       Command::SaveAs, true,  Cancel, kNamed,   kChooses,   kFails,  false, {kSaveDialog},         {"new"}, "old", true,  false},
        RuleCase{"Save as cancelled keeps the old name",        Command::SaveAs, true,  Cancel, kNamed,   kCancelled, kWrites, false, {kSaveDialog},         {},      "old", true,  false}),
    test::caseName);
// clang-format on

TEST(FileStateNames, TheListenerHearsEachChangeOnly) {
    FakeContent content;
    FakeDialogs dialogs;
    FileState file(content, dialogs, kQuestion);
    int told = 0;
    file.setNameListener([&] { ++told; });

    // An empty path means unnamed, which the file already is, so this is no change.
    file.setFileName({});
    EXPECT_EQ(told, 0) << "unnamed already";
    file.setFileName("a");
    EXPECT_EQ(told, 1);
    file.setFileName("a");
    EXPECT_EQ(told, 1) << "the same name again";

    content.writeWorks = false;
    // Two choices, as each of the two calls of saveAs below shows the dialog once.
    dialogs.saveChoices = {fs::path("b"), fs::path("b")};
    // The name is taken over only after the write has worked: the file is still "a" here and the
    // count stays at 1. The second call writes, moves the name to "b" and brings the count to 2.
    EXPECT_FALSE(file.saveAs());
    EXPECT_EQ(told, 1) << "a failed save as keeps the name";
    content.writeWorks = true;
    EXPECT_TRUE(file.saveAs());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(file.fileName(), fs::path("b"));
}

} // namespace
} // namespace lum::editor
