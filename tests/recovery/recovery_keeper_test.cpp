/*
 * Drives a RecoveryKeeper through an editing session without waiting in real time. The tests
 * change a fake document, report it with changed(), then move a clock by hand and call tick() each
 * second; the keeper decides when to hand a snapshot to its writer. Waiting for the writer to be
 * idle comes before any look at the folder or at lastFailure(). Besides the timing, the tests
 * cover saving, closing, adopting a left copy, and how failed writes are kept, worded and told.
 */
#include "editor/document/abc_file.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_texts.h"
#include "tests/recovery/fake_document.h"
#include "tests/recovery/take_orphans.h"
#include "tests/support/test_files.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A keeper on a clock the test moves by hand.
struct KeeperFixture : ::testing::Test {
    lum::test::TempDir temp;
    // Declared with doc and temp before the keeper, which refers to all three: members are built
    // in this order and destroyed in reverse.
    Clock::time_point now{};
    fakes::FakeDocument doc;
    RecoveryKeeper keeper{doc, RecoveryCopy::create(temp.path()), [this] { return now; }};

    // The document is changed before the keeper is told, so the keeper finds the new state
    // whenever it looks.
    void type(const std::string& text) {
        doc.modified = true;
        doc.doc = fakes::richDocument(text);
        keeper.changed();
    }
    // Lets the clock run to `t` seconds, the timer ticking every second.
    void runUntil(int t) {
        while (now < Clock::time_point{} + seconds(t)) {
            now += seconds(1);
            keeper.tick();
        }
        keeper.writer().waitIdle();
    }
    fs::path copyFile() { return temp.path() / (keeper.writer().id() + ".abc"); }
    // Item 1 is the text, as richDocument() puts a marker at 0.
    std::string copiedText() {
        const document::Document d = document::loadDocument(copyFile());
        return std::get<document::TextItem>(d.paragraphs.at(0).items.at(1)).text;
    }
};

// Typed at 0 s: nothing is written at 1 s, and the copy is there at 2 s.
TEST_F(KeeperFixture, AChangeIsCopiedAfterAPauseInTyping) {
    type("a");
    runUntil(1);
    EXPECT_FALSE(fs::exists(copyFile()));
    runUntil(2);
    ASSERT_TRUE(fs::exists(copyFile()));
    EXPECT_EQ(document::loadDocument(copyFile()), fakes::richDocument("a"));
}

// A letter comes at every second from 0 to 19, so no pause is long enough and only the upper
// limit, counted from the first change, forces a copy. At 20 s it holds all 20 letters, the one
// typed at 19 s included.
TEST_F(KeeperFixture, TypingWithoutPauseIsCopiedWithin20Seconds) {
    std::string text;
    for (int t = 0; t < 20; ++t) {
        text += 'x';
        type(text);
        runUntil(t + 1);
        if (t + 1 < 20) {
            EXPECT_FALSE(fs::exists(copyFile())) << "copied at " << t + 1 << " s";
        }
    }
    ASSERT_TRUE(fs::exists(copyFile()));
    EXPECT_EQ(copiedText(), std::string(20, 'x'));
}

TEST_F(KeeperFixture, TheCopyNamesTheDocumentsFile) {
    doc.file = temp.path() / "message.abc";
    type("a");
    runUntil(2);
    EXPECT_EQ(lum::test::readFile(temp.path() / (keeper.writer().id() + ".name")),
              doc.file.string());
}

TEST_F(KeeperFixture, ASaveRemovesTheCopy) {
    type("a");
    runUntil(2);
    ASSERT_TRUE(fs::exists(copyFile()));
    doc.modified = false;
    keeper.settled();
    keeper.writer().waitIdle();
    EXPECT_FALSE(fs::exists(copyFile()));
    // Runs past both the pause and the 20-second limit, so a copy still pending would have come
    // back by now.
    runUntil(30);
    EXPECT_FALSE(fs::exists(copyFile()));
}

// A report of a change is not enough: the document itself must say that it has unsaved changes.
TEST_F(KeeperFixture, AnUnmodifiedDocumentIsNotCopied) {
    keeper.changed(); // as loading a file reports
    runUntil(30);
    EXPECT_FALSE(fs::exists(copyFile()));
}

TEST_F(KeeperFixture, ANormalEndRemovesEveryFile) {
    type("a");
    runUntil(2);
    keeper.close();
    keeper.writer().waitIdle();
    // Empty means that the lock file is gone too, not only the copy and its name.
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// The keeper gives up the copy it was built with, lock file included, and goes on writing under
// the adopted id. The left copy is thus overwritten in place and stays locked throughout.
TEST_F(KeeperFixture, AnAdoptedCopyBecomesTheEditorsOwn) {
    fs::path left;
    {
        RecoveryCopy gone = RecoveryCopy::create(temp.path());
        gone.write(document::serializeDocument(fakes::richDocument("old")), "");
    }
    auto orphans = fakes::takeAllOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    // Both ids are read before adopt(), which moves the orphan away and changes the writer's id.
    const std::string adoptedId = orphans[0].id();
    const std::string ownId = keeper.writer().id();
    keeper.adopt(std::move(orphans[0]));
    type("old and new");
    runUntil(2);
    EXPECT_EQ(keeper.writer().id(), adoptedId);
    EXPECT_FALSE(fs::exists(temp.path() / (ownId + ".lock")));
    EXPECT_EQ(copiedText(), "old and new");
    // Still held: no other editor offers it.
    EXPECT_TRUE(fakes::takeAllOrphans(temp.path()).empty());
}

// Also as root: a file where the folder was refuses every write. The
// failure stays a kind with its errno, and its words are the windows' own.
TEST_F(KeeperFixture, AFailedWriteIsKeptAsItsKindAndSaidInRussian) {
    // Any path below a plain file fails with ENOTDIR, which root gets as well, unlike a refusal by
    // permissions.
    fs::remove_all(temp.path());
    lum::test::writeFile(temp.path(), "");
    type("a");
    runUntil(2);
    const std::optional<RecoveryError> failure = keeper.writer().lastFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->problem(), RecoveryProblem::CannotWrite);
    EXPECT_EQ(failure->error(), ENOTDIR);
    EXPECT_EQ(copyFailedText(*failure),
              "Копия несохранённого документа для восстановления после сбоя не записана: не "
              "удалось записать файл «" +
                  failure->file().string() + "»: часть пути к файлу не папка.");
}

TEST_F(KeeperFixture, AFailedWriteIsReportedAndTheNextChangeTriesAgain) {
    fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);
    type("a");
    runUntil(2);
    // Made writable again before anything can skip or end the test, for the cleaning up and for
    // the second try below.
    fs::permissions(temp.path(), fs::perms::owner_all);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    const std::optional<RecoveryError> failure = keeper.writer().lastFailure();
    ASSERT_TRUE(failure.has_value());
    // Said in the windows' words for its errno, not the system's English.
    EXPECT_EQ(failure->error(), EACCES);
    EXPECT_THAT(copyFailedText(*failure), testing::HasSubstr(": нет прав на запись."));
    EXPECT_THAT(copyFailedText(*failure), testing::Not(testing::HasSubstr("Permission denied")));
    type("ab");
    runUntil(10);
    // A successful write clears the failure kept from before.
    EXPECT_FALSE(keeper.writer().lastFailure().has_value());
    EXPECT_EQ(copiedText(), "ab");
}

// A copy that cannot be written (here a folder stands in its place, which
// fails for root too) is told once, not at every try; once a copy is
// written again, the next failure is told again.
TEST_F(KeeperFixture, ACopyThatKeepsFailingIsToldOnceUntilOneIsWrittenAgain) {
    std::vector<std::string> told;
    // The listener gets the error when writing begins to fail and an empty optional when it works
    // again.
    keeper.writer().setFailureListener([&told](const std::optional<RecoveryError>& failure) {
        told.push_back(failure ? "failed" : "written");
    });
    const fs::path inTheWay = copyFile();
    fs::create_directories(inTheWay / "in the way");
    type("a");
    runUntil(5);
    type("ab");
    runUntil(10);
    // Both "a" and "ab" were due by now and failed, yet only the first failure was told.
    EXPECT_EQ(told, (std::vector<std::string>{"failed"}));
    fs::remove_all(inTheWay);
    type("abc");
    runUntil(15);
    type("abcd");
    runUntil(20);
    // The copy of "abcd" succeeded as well, but only the change from failing to working is told.
    EXPECT_EQ(told, (std::vector<std::string>{"failed", "written"}));
    EXPECT_EQ(copiedText(), "abcd");
    fs::remove(inTheWay);
    fs::create_directories(inTheWay / "in the way");
    type("abcde");
    runUntil(25);
    EXPECT_EQ(told, (std::vector<std::string>{"failed", "written", "failed"}));
}

} // namespace
} // namespace lum::recovery
