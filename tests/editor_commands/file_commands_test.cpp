/*
 * Runs New, Open, Save, Save as and the restoring of a recovered document against a fake editing
 * area, with real files in a temporary folder. Questions and file choices are answered from lists
 * each test fills beforehand, and the errors shown are collected for checking. The tests follow
 * what must stay in step through success, refusal and failure: the document, its modified flag,
 * the file name, the caption and the history of files. A failed or cancelled command must leave
 * the open document as it was.
 */
#include "editor/commands/captions.h"
#include "editor/commands/file_commands.h"
#include "editor/document/abc_file.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::editor {
namespace {

namespace fs = std::filesystem;
using document::Document;

// The document of the editing area: a model and a modified flag.
class FakeDocument : public EditedDocument {
public:
    bool isModified() const override { return modified; }
    void setModified(bool m) override { modified = m; }
    // Clearing also drops the modified flag, so a new document does not ask to be saved when it is
    // closed.
    void clearDocument() override {
        doc = Document{};
        modified = false;
    }
    // Loading resets the flag as well, so a command that wants the loaded document to count as
    // modified, as restoring does, must set the flag after this call.
    void loadDocument(const Document& d) override {
        doc = d;
        modified = false;
    }
    Document document() const override { return doc; }

    // Open to the tests, which change the text and the flag directly to stand for the user's
    // typing.
    Document doc;
    bool modified = false;
};

using FakeDialogs = test::FakeFileDialogs<>;

// Builds a model with one text item in style 0. Documents compare by content, so a test can build
// the expected one afresh instead of keeping a copy.
Document documentWith(const std::string& text) {
    Document d;
    d.append(document::TextItem{text, 0});
    return d;
}

class FileCommandsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    FakeDocument doc;
    FakeDialogs dialogs;
    // Declared after `doc` and `dialogs` because it works on them throughout its life: members are
    // built in this order and destroyed in reverse, so both exist for as long as the commands do.
    FileCommands commands{doc, dialogs};
    const std::string unnamed = "Unnamed - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";
};

TEST_F(FileCommandsTest, StartsUnnamedAndClosesWithoutAQuestion) {
    EXPECT_EQ(commands.caption(), unnamed);
    EXPECT_TRUE(commands.mayClose());
    // An untouched document has nothing to lose, so permission to close must come without asking.
    EXPECT_EQ(dialogs.questions, 0);
}

TEST_F(FileCommandsTest, SaveAsOpenRoundTripSetsNameAndCaption) {
    doc.doc = documentWith("Привет");
    doc.modified = true;
    const fs::path file = dir.path() / "message.abc";
    dialogs.saveChoices.push_back(file);
    ASSERT_TRUE(commands.save()); // unnamed: Save behaves as Save as
    // The save has to clear the flag: New comes next and no answer is queued for a question about
    // unsaved changes.
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(commands.fileName(), file);
    EXPECT_EQ(commands.caption(), "message.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");

    ASSERT_TRUE(commands.newDocument());
    EXPECT_EQ(commands.caption(), unnamed);
    // New must forget the file too; otherwise the next Save would write the empty document over
    // the message just saved.
    EXPECT_TRUE(commands.fileName().empty());
    EXPECT_EQ(doc.doc, Document{});

    dialogs.openChoices.push_back(file);
    ASSERT_TRUE(commands.open());
    // Compared with a freshly built document, so the Cyrillic text has gone through the file and
    // back unchanged.
    EXPECT_EQ(doc.doc, documentWith("Привет"));
    EXPECT_EQ(commands.caption(), "message.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
}

// What the answers do is FileState's; the words and what New leaves are the
// editor's own.
TEST_F(FileCommandsTest, AsksInItsOwnWordsAndNoLeavesAnEmptyDocument) {
    doc.doc = documentWith("old");
    doc.modified = true;

    dialogs.answers.push_back(SaveAnswer::Cancel);
    // Cancel stops the command before it touches anything, so the document is still modified and
    // the second New below asks again.
    EXPECT_FALSE(commands.newDocument());
    EXPECT_EQ(dialogs.asked, "File was modified: Save file now?");
    EXPECT_EQ(doc.doc, documentWith("old"));

    dialogs.answers.push_back(SaveAnswer::No);
    EXPECT_TRUE(commands.newDocument());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.doc, Document{});
}

TEST_F(FileCommandsTest, TheCaptionListenerHearsEveryNewName) {
    std::vector<std::string> captions;
    // The caption is read inside the callback, so the commands must have set the new name before
    // they call the listener; told too early, it would record the old one.
    commands.setCaptionListener([&] { captions.push_back(commands.caption()); });
    const fs::path file = dir.path() / "told.abc";
    dialogs.saveChoices.push_back(file);
    ASSERT_TRUE(commands.saveAs());
    ASSERT_TRUE(commands.newDocument());
    ASSERT_TRUE(commands.openFile(file));
    // The file given here was never written: restoring takes only its name, and the text comes
    // from the first argument.
    commands.restore(documentWith("recovered"), dir.path() / "other.abc");
    // The whole list is compared, so each of the four commands must tell the listener exactly
    // once, New included.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"told.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011", unnamed,
                                        "told.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011",
                                        "other.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011"}));
}

TEST_F(FileCommandsTest, SaveOnANamedDocumentKeepsTheCaption) {
    const fs::path file = dir.path() / "a.abc";
    dialogs.saveChoices.push_back(file);
    ASSERT_TRUE(commands.saveAs());
    const std::string caption = commands.caption();
    doc.doc = documentWith("changed");
    doc.modified = true;
    // The document has a name by now and the one queued choice is used up, so this save must write
    // to the same file without asking.
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(commands.caption(), caption);
    EXPECT_EQ(document::loadDocument(file), documentWith("changed"));
}

TEST_F(FileCommandsTest, ADamagedFileLeavesTheOpenDocumentAlone) {
    const fs::path bad = dir.path() / "bad.abc";
    test::writeFile(bad, "{ not json");
    doc.doc = documentWith("kept");
    doc.modified = true;
    // "No" gives up the changes in principle, but the file then fails to load. The document must
    // be replaced only after a successful read, so both the text and the modified flag survive.
    dialogs.answers.push_back(SaveAnswer::No);
    dialogs.openChoices.push_back(bad);
    EXPECT_FALSE(commands.open());
    EXPECT_EQ(doc.doc, documentWith("kept"));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(commands.caption(), unnamed);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find("bad.abc"), std::string::npos) << dialogs.errors[0];
}

TEST_F(FileCommandsTest, AFileThatCannotBeWrittenKeepsTheDocumentModified) {
    doc.doc = documentWith("text");
    doc.modified = true;
    // The folder does not exist, so the write fails after a name was chosen. That name must not be
    // taken over, or the caption would name a file that was never written.
    dialogs.saveChoices.push_back(dir.path() / "no such folder" / "x.abc");
    EXPECT_FALSE(commands.save());
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(commands.fileName().empty());
    EXPECT_EQ(commands.caption(), unnamed);
    EXPECT_EQ(dialogs.errors.size(), 1u);
}

// The messages of Open and Save speak Russian and name the file; only a
// detail line the reader adds below may keep the system's words.
struct MessageCase {
    const char* name;
    const char* content; // nullptr: no file at all; "/": a folder
    const char* cause;   // the Russian cause after the file's name
};
LUM_TEST_NAMED_ROWS(MessageCase)

// The first line of a message, with the names in it taken out: the file's,
// the format's, a value's place.
std::string firstLineWithout(const std::string& message, const std::vector<std::string>& names) {
    // Without a line break `find` gives npos, and `substr` then returns the whole message, so
    // messages of one line need no case of their own.
    std::string line = message.substr(0, message.find('\n'));
    for (const std::string& name : names)
        if (const auto at = line.find(name); at != std::string::npos)
            line.erase(at, name.size());
    return line;
}

// Looks at single bytes. In UTF-8 every byte of a Cyrillic letter lies outside ASCII, so none can
// be mistaken for a Latin one.
bool hasLatinLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The fixture already derives from `testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class OpenMessages : public FileCommandsTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(OpenMessages, SayTheCauseInRussian) {
    const MessageCase& c = GetParam();
    const fs::path file = dir.path() / "документ.abc";
    // The null check has to come first, because a `std::string` cannot be made from a null
    // pointer. With null nothing is created, and opening meets a missing file.
    if (c.content && std::string(c.content) == "/")
        fs::create_directory(file);
    else if (c.content)
        test::writeFile(file, c.content);
    dialogs.openChoices.push_back(file);
    EXPECT_FALSE(commands.open());
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const std::string& shown = dialogs.errors[0];
    EXPECT_NE(shown.find("Не удалось открыть файл «" + file.string() + "»: " + c.cause),
              std::string::npos)
        << shown;
    // Only the first line must be free of Latin letters once the names are out. The WrongValue row
    // shows why: its second line rightly quotes "red" and #RRGGBB.
    EXPECT_FALSE(hasLatinLetters(firstLineWithout(shown, {file.string(), "JSON", "LumCraft8"})))
        << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OpenMessages,
    testing::Values(MessageCase{"NotJson", "{\n,", "файл не в формате JSON: строка 2, столбец 1."},
                    MessageCase{"NotOurFormat", R"({"format": "other", "version": 1})",
                                "это не документ LumCraft8."},
                    MessageCase{"NewerVersion", R"({"format": "lumcraft8-source", "version": 2})",
                                "документ сохранён более новой версией программы."},
                    MessageCase{
                        "WrongValue",
                        R"({"format": "lumcraft8-source", "version": 1, "background": "red"})",
                        "документ повреждён.\nЦвет фона: «red» — не цвет вида #RRGGBB."},
                    MessageCase{"Missing", nullptr, "нет такого файла."},
                    MessageCase{"Folder", "/", "это папка, а не файл."}),
    test::caseName);

// lumtool's English names the value by its path in the file: the box keeps
// it for its details button, out of the text.
TEST_F(FileCommandsTest, AWrongValueKeepsTheReadersWordsForTheDetails) {
    const fs::path file = dir.path() / "x.abc";
    test::writeFile(file, R"({"format": "lumcraft8-source", "version": 1, "background": "red"})");
    dialogs.openChoices.push_back(file);
    EXPECT_FALSE(commands.open());
    ASSERT_EQ(dialogs.errorDetails.size(), 1u);
    EXPECT_EQ(dialogs.errorDetails[0],
              file.string() + ": background: \"red\" is not a colour of the form #RRGGBB");
    // The English name of the value belongs to the details alone; the text calls it "Цвет фона".
    EXPECT_EQ(dialogs.errors[0].find("background"), std::string::npos) << dialogs.errors[0];
}

TEST_F(FileCommandsTest, SavingIntoAMissingFolderSaysSoInRussian) {
    doc.doc = documentWith("text");
    const fs::path file = dir.path() / "нет" / "x.abc";
    dialogs.saveChoices.push_back(file);
    // The modified flag is off here, and Save still tries to write: it does not skip an unchanged
    // document.
    EXPECT_FALSE(commands.save());
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The words for a failed save appear twice because the message is a caption, a colon and a
    // full sentence naming the file.
    EXPECT_EQ(dialogs.errors[0], "Не удалось сохранить файл: Не удалось сохранить файл «" +
                                     file.string() + "»: нет такой папки.");
}

// The recent documents' side of the file commands.
class FakeHistory : public FileHistory {
public:
    void used(const fs::path& file) override {
        // Only the file's own name is recorded. The temporary folder differs from run to run, and
        // without it the expected events can be fixed text.
        events.push_back("used " + file.filename().string());
    }
    void vanished(const fs::path& file) override {
        events.push_back("vanished " + file.filename().string());
    }
    std::vector<std::string> events;
};

struct OpenFileCase {
    std::string name;
    // Makes the file to open in the folder and returns it.
    std::function<fs::path(const fs::path&)> make;
    bool opens;
    // The expected events in order; empty when the history must not hear of the attempt.
    std::vector<std::string> history;
};
LUM_TEST_NAMED_ROWS(OpenFileCase)

class OpenFileTest : public FileCommandsTest, public ::testing::WithParamInterface<OpenFileCase> {};

// A file given on the command line or chosen from the recent documents.
TEST_P(OpenFileTest, OpensAGoodFileAndReportsAnyOther) {
    FakeHistory history;
    commands.setHistory(&history);
    const fs::path file = GetParam().make(dir.path());
    EXPECT_EQ(commands.openFile(file), GetParam().opens);
    if (GetParam().opens) {
        EXPECT_EQ(doc.doc, documentWith("Привет"));
        EXPECT_EQ(commands.fileName(), file);
        EXPECT_TRUE(dialogs.errors.empty());
    } else {
        // The usual message, and the empty document stays.
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_NE(dialogs.errors[0].find(file.string()), std::string::npos);
        EXPECT_EQ(doc.doc, Document{});
        EXPECT_EQ(commands.caption(), unnamed);
    }
    // Only a missing file is reported as vanished, which lets the history drop it. A broken file
    // and a folder are still there under that name, so they raise no event at all.
    EXPECT_EQ(history.events, GetParam().history);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFileTest,
    ::testing::Values(OpenFileCase{"a good file",
                                   [](const fs::path& d) {
                                       // Saved straight through the document code, so the commands
                                       // under test have had no part in making the file they open.
                                       document::saveDocument(documentWith("Привет"),
                                                              d / "good.abc");
                                       return d / "good.abc";
                                   },
                                   true,
                                   {"used good.abc"}},
                      OpenFileCase{"a missing file",
                                   [](const fs::path& d) { return d / "missing.abc"; },
                                   false,
                                   {"vanished missing.abc"}},
                      OpenFileCase{"a broken file",
                                   [](const fs::path& d) {
                                       test::writeFile(d / "broken.abc", "{\"format\": ");
                                       return d / "broken.abc";
                                   },
                                   false,
                                   {}},
                      OpenFileCase{"a folder",
                                   [](const fs::path& d) {
                                       fs::create_directory(d / "folder.abc");
                                       return d / "folder.abc";
                                   },
                                   false,
                                   {}}),
    lum::test::caseName);

TEST_F(FileCommandsTest, OpeningAFileAsksAboutUnsavedChangesFirst) {
    doc.doc = documentWith("old");
    doc.modified = true;
    dialogs.answers.push_back(SaveAnswer::Cancel);
    EXPECT_FALSE(commands.openFile(dir.path() / "any.abc"));
    EXPECT_EQ(dialogs.questions, 1);
    // "any.abc" does not exist, so the absence of an error shows that the question comes before
    // the file is looked at.
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(doc.doc, documentWith("old"));
}

TEST_F(FileCommandsTest, SavesGoToTheHistory) {
    FakeHistory history;
    commands.setHistory(&history);
    dialogs.saveChoices.push_back(dir.path() / "a.abc");
    ASSERT_TRUE(commands.save());
    // Saves to the name chosen by the first call. Each successful save is reported, even to the
    // same file; keeping one entry per file is left to the history.
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(history.events, (std::vector<std::string>{"used a.abc", "used a.abc"}));
}

TEST_F(FileCommandsTest, ARestoredDocumentIsModifiedUnderItsOwnFilesName) {
    const fs::path file = dir.path() / "meant.abc";
    commands.restore(documentWith("recovered"), file);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.doc, documentWith("recovered"));
    EXPECT_EQ(commands.caption(), "meant.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
    // No save choice was queued, so the recovered text must go to the file named in `restore`,
    // which this save creates.
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(document::loadDocument(file), documentWith("recovered"));
    EXPECT_TRUE(dialogs.saveChoices.empty());
}

// Also as root, who may write any file: a file nobody may write is read-only.
TEST_F(FileCommandsTest, AReadOnlyFileIsNotWrittenAndTheMessageNamesIt) {
    const fs::path path = dir.path() / "read-only.abc";
    test::writeFile(path, "old");
    // An ASSERT, because with the mode unchanged the file could be written and the checks below
    // would say nothing about read-only files.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    doc.doc = documentWith("text");
    doc.modified = true;
    dialogs.saveChoices.push_back(path);
    EXPECT_FALSE(commands.save());
    // The old content must be whole, so the refusal has to come before the file is opened for
    // writing and emptied.
    EXPECT_EQ(test::readFile(path), "old");
    EXPECT_TRUE(doc.modified);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], std::string(kSaveFailedCaption) + ": " + readOnlyFileText(path));
    // The check above takes its wording from `readOnlyFileText` itself; this one fixes the words
    // for "read-only", so a change there cannot go unnoticed.
    EXPECT_NE(dialogs.errors[0].find("только для чтения"), std::string::npos);

    // Save as another name remains open.
    dialogs.saveChoices.push_back(dir.path() / "copy.abc");
    // The failed save left the document modified and unharmed, so it can still be written
    // elsewhere, and only this success clears the flag.
    EXPECT_TRUE(commands.saveAs());
    EXPECT_FALSE(doc.modified);
}

} // namespace
} // namespace lum::editor
