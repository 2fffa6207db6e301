// The copies left behind, as the start-up question lists them.
#include "editor/document/abc_file.h"
#include "editor/recovery/orphan_choice.h"
#include "editor/recovery/orphan_copies.h"
#include "editor/recovery/recovery_copy.h"
#include "tests/recovery/fake_document.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

// A copy as a gone editor leaves it: the document and its name, no lock.
void leaveCopy(const fs::path& folder, const std::string& id, const std::string& text,
               const std::string& name = "") {
    // Both files are written directly, without RecoveryCopy, so no lock file exists and a later
    // take() finds nobody holding the copy.
    test::writeFile(folder / (id + std::string(kCopyExtension)),
                    document::serializeDocument(fakes::richDocument(text)));
    // The name file is written even for an unnamed document; it is then empty.
    test::writeFile(folder / (id + std::string(kNameExtension)), name);
}

// While it lives, this process may hold at most `limit` descriptors.
class DescriptorLimit {
public:
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor may raise the
    // soft one again without privileges.
    explicit DescriptorLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit old_{};
};

// 300 copies against 64 descriptors: a search that kept even one descriptor open per copy would
// run out long before the end and list too few.
TEST(OrphanCopies, ManyMoreThanDescriptorsAreAllListedAndEachCanBeTaken) {
    test::TempDir temp;
    constexpr int kCopies = 300;
    for (int i = 0; i < kCopies; ++i)
        leaveCopy(temp.path(), "1-" + std::to_string(i), "text" + std::to_string(i));
    // Set after the copies are written and declared after temp, so it is destroyed first and the
    // folder is cleaned up under the old limit.
    const DescriptorLimit limit(64);
    const std::vector<OrphanCopy> orphans = findOrphans(temp.path());
    EXPECT_EQ(orphans.size(), static_cast<std::size_t>(kCopies));
    // No lock is held once the list is made: the last one can be restored.
    ASSERT_FALSE(orphans.empty());
    // The limit is still in force here, so this also fails if findOrphans() left its descriptors
    // open.
    EXPECT_TRUE(RecoveryCopy::take(temp.path(), orphans.back().id));
}

// The text has 46 characters. The expected beginning has 40 with its ellipsis: the cut falls
// between words, so the last word goes whole instead of being split. The marker that
// richDocument() puts before the text adds nothing to it.
TEST(OrphanCopies, TellTheirDocumentsBeginningNameAndSize) {
    test::TempDir temp;
    fs::create_directory(temp.path() / "docs");
    const fs::path named = temp.path() / "docs" / "message.abc";
    test::writeFile(named, "{}");
    leaveCopy(temp.path(), "1-a", "Скидки до 50 % на всё, что вы видите в витрине", named.string());
    const std::vector<OrphanCopy> orphans = findOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].id, "1-a");
    EXPECT_EQ(orphans[0].documentFile, named);
    EXPECT_EQ(orphans[0].firstWords, "Скидки до 50 % на всё, что вы видите в …");
    EXPECT_EQ(orphans[0].size, fs::file_size(temp.path() / "1-a.abc"));
}

// The dots climb out of the temporary folder to a "passwd" beside it. Only the name is dropped:
// the copy itself is still offered, with an empty path.
TEST(OrphanCopies, ANameThatMayNotBeTheDocumentsIsListedUnnamed) {
    test::TempDir temp;
    leaveCopy(temp.path(), "1-a", "x", (temp.path() / "docs" / ".." / ".." / "passwd").string());
    const std::vector<OrphanCopy> orphans = findOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].documentFile, fs::path());
}

// Neither entry is a plain file, though both have the extension of a copy. Opening a FIFO can
// block until the other end is opened, so the search must also come back without waiting.
TEST(OrphanCopies, ALockMadeForAFifoAtACopysPlaceGoesAgain) {
    test::TempDir temp;
    ASSERT_EQ(::mkfifo((temp.path() / "1-a.abc").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", temp.path() / "1-b.abc");
    EXPECT_TRUE(findOrphans(temp.path()).empty());
    EXPECT_FALSE(fs::exists(temp.path() / "1-a.lock"));
    // symlink_status() looks at the entry itself, so even a dangling link left at the lock's place
    // would count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.path() / "1-b.lock")));
}

// The list is only a snapshot and holds no locks, so each take() has to find out anew whether the
// copy is free and still there.
TEST(OrphanCopies, ACopyJudgedMeanwhileCannotBeTaken) {
    test::TempDir temp;
    leaveCopy(temp.path(), "1-a", "x");
    const std::vector<OrphanCopy> orphans = findOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    {
        // The optional keeps the lock until the end of this block; the second take() fails
        // although it comes from the same process.
        std::optional<RecoveryCopy> first = RecoveryCopy::take(temp.path(), "1-a");
        ASSERT_TRUE(first);
        // Another editor, answering at the same moment, gets nothing.
        EXPECT_FALSE(RecoveryCopy::take(temp.path(), "1-a"));
        first->removeAll();
    }
    // Now the copy is gone rather than locked. The failed take() must not leave a fresh lock file
    // behind either, which the empty folder shows.
    EXPECT_FALSE(RecoveryCopy::take(temp.path(), "1-a"));
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// "../outside" joined to the folder would reach a copy that really exists and is not locked, so
// the refusal must come from the id and not from a missing file.
TEST(OrphanCopies, AnIdThatIsAPathTakesNothingOutsideTheFolder) {
    test::TempDir temp;
    const fs::path folder = temp.path() / "recovery";
    fs::create_directory(folder);
    leaveCopy(temp.path(), "outside", "x");
    EXPECT_FALSE(RecoveryCopy::take(folder, "../outside"));
    EXPECT_FALSE(RecoveryCopy::take(folder, ""));
    EXPECT_FALSE(fs::exists(temp.path() / "outside.lock"));
    EXPECT_TRUE(fs::is_empty(folder));
}

// Newest first, the order in which OrphanChoice expects its copies.
std::vector<OrphanCopy> threeCopies() {
    return {{"new", {}, {}, 1, "a"}, {"middle", {}, {}, 2, "b"}, {"old", {}, {}, 3, "c"}};
}

TEST(OrphanChoice, TheNewestIsMarkedSoOneAnswerRestoresIt) {
    const OrphanChoice choice(threeCopies());
    ASSERT_EQ(choice.size(), 3u);
    EXPECT_TRUE(choice.marked(0));
    EXPECT_FALSE(choice.marked(1));
    EXPECT_FALSE(choice.marked(2));
    // A decision holds the ids to restore, then the ids to delete. The unmarked "middle" and "old"
    // are in neither list and so stay for a later start.
    EXPECT_EQ(choice.restoreMarked(), (OrphanDecision{{"new"}, {}}));
}

TEST(OrphanChoice, DeletedCopiesLeaveTheListAndTheRestCanBeRestoredOrKept) {
    OrphanChoice choice(threeCopies());
    choice.setMarked(0, false);
    choice.setMarked(1, true);
    EXPECT_TRUE(choice.anyMarked());
    // Deleting shifts the indices: "old" moves from 2 to 1, and "new" stays at 0.
    choice.deleteMarked();
    ASSERT_EQ(choice.size(), 2u);
    EXPECT_EQ(choice.copy(1).id, "old");
    EXPECT_FALSE(choice.anyMarked());
    // Keeping the rest for later still carries out the deletion made before.
    EXPECT_EQ(choice.keepForLater(), (OrphanDecision{{}, {"middle"}}));
    choice.setMarked(0, true);
    choice.setMarked(1, true);
    EXPECT_EQ(choice.restoreMarked(), (OrphanDecision{{"new", "old"}, {"middle"}}));
}

} // namespace
} // namespace lum::recovery
