/*
 * Checks that two checks on one output folder do not write at the same time. The lock is on
 * cmpres8.dat: PosixOutputFile::tryLock takes it, and destroying that object gives it up. The
 * fixture keeps the lock for a whole check and expects a refusal, while WaitingHost gives it up
 * during the wait and expects the check to complete. The last test tries the lock from inside a
 * running check and again afterwards.
 */
#include "editor/compiler/check_texts.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/output_files.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <optional>

namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::PosixOutputFile;

Document smallDocument() {
    DocBuilder b;
    b.effect(1).text("Hi");
    return b.doc;
}

compiler::CheckResult check(compiler::CompilerHost& host, const Document& doc) {
    const document::DocumentItems items(doc);
    compiler::Compiler c(host);
    return c.start(items);
}

// The first check, in another editor or lumtool, holds the folder.
class TwoChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // Known contents, so the tests can tell that a refused check changed neither file.
        writeFile(dir.path() / "cmpres8.dat", "the first check's program");
        writeFile(dir.path() / "cmpres.bak", "the first check's listing");
        first.emplace(dir.path() / "cmpres8.dat");
        // If the lock were not held, the check would simply run and the refusal would not be
        // tested.
        ASSERT_TRUE(first->tryLock());
    }

    TempDir dir;
    // Optional, because the path is known only once dir exists. Declared after dir, so it is
    // destroyed, and its lock released, first.
    std::optional<PosixOutputFile> first;
};

TEST_F(TwoChecks, AWindowsCheckIsRefusedWithAMessageNamingTheFolder) {
    RecordingHost host(dir.path());
    const auto r = check(host, smallDocument());
    // RecordingHost does not override waitForOtherCheck, so the base class's answer applies and
    // the check gives up.
    EXPECT_EQ(r.outcome, CheckOutcome::FolderBusy);
    EXPECT_EQ(readFile(dir.path() / "cmpres8.dat"), "the first check's program");
    EXPECT_EQ(readFile(dir.path() / "cmpres.bak"), "the first check's listing");
    ASSERT_GE(host.calls.size(), 2u);
    // The message is the last call but one, just before the start button is enabled again.
    const std::string& message = host.calls[host.calls.size() - 2];
    EXPECT_EQ(message.rfind("messageBox " + std::string(compiler::kCheckCaption), 0), 0u);
    EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
    EXPECT_NE(message.find("Другая проверка"), std::string::npos) << message;
    EXPECT_EQ(host.calls.back(), "enableStart");
    EXPECT_EQ(host.yields, 0u);
}

// A host that waits: the first check ends while it waits.
class WaitingHost : public RecordingHost {
public:
    WaitingHost(std::filesystem::path folder, std::optional<PosixOutputFile>& first)
        : RecordingHost(std::move(folder)), first_(first) {}
    bool waitForOtherCheck() override {
        calls.push_back("waiting");
        // Destroys the first check's file and so frees the lock. This must happen before returning
        // true, which lets the waiting check go on.
        first_.reset();
        return true;
    }

private:
    // Refers to the test's own object, so the reset above releases the lock that the test took.
    std::optional<PosixOutputFile>& first_;
};

TEST(TwoChecksWaiting, TheSecondWritesOnlyAfterTheFirstEnds) {
    TempDir dir;
    std::optional<PosixOutputFile> first;
    first.emplace(dir.path() / "cmpres8.dat");
    ASSERT_TRUE(first->tryLock());
    WaitingHost host(dir.path(), first);
    EXPECT_EQ(check(host, smallDocument()).outcome, CheckOutcome::Completed);
    ASSERT_GE(host.calls.size(), 5u);
    // Four calls come before the wait, so the user has seen the check start before it pauses.
    EXPECT_EQ(host.calls[4], "waiting") << "after the start line";
    // 48 69 is the text "Hi", and the 01 before it is the effect's number.
    EXPECT_EQ(hex(readFile(dir.path() / "cmpres8.dat")), "02 01 00 01 48 69 00 03 00 00");
}

TEST(TwoChecksWaiting, TheProgramIsHeldWhileTheCheckWritesAndFreedAfter) {
    TempDir dir;
    RecordingHost host(dir.path());
    std::vector<bool> heldByTheCheck;
    const auto program = dir.path() / "cmpres8.dat";
    // The probe is a temporary: if it did get the lock, it would give it up at the end of the
    // statement. It relies on two objects in one process excluding each other.
    host.onYield = [&] { heldByTheCheck.push_back(!PosixOutputFile(program).tryLock()); };
    ASSERT_EQ(check(host, smallDocument()).outcome, CheckOutcome::Completed);
    // Exactly two yields are expected for this document of two items, with the lock held at both.
    EXPECT_EQ(heldByTheCheck, std::vector<bool>(2, true));
    // The check has returned, so its lock must be gone even though host is still alive.
    EXPECT_TRUE(PosixOutputFile(program).tryLock());
}

} // namespace
} // namespace lum::test
