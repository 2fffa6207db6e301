/*
 * Checks the life of a recovery copy on real files in temporary folders. An editor creates a copy,
 * which holds a lock, and writes the document's bytes and file name beside it; when the object
 * goes, the lock is released but the files stay for takeAllOrphans() to find. Whoever takes a copy
 * holds its lock in turn, until removeAll() clears its files away. The other tests cover what must
 * be refused: folders open to others, links and FIFOs at the copy's places, and names that lead to
 * no replaceable file.
 */
#include "editor/recovery/recovery_copy.h"
#include "tests/recovery/take_orphans.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

// Follows links, so for a link it tells the permissions of the target.
fs::perms permissionsOf(const fs::path& p) {
    return fs::status(p).permissions() & fs::perms::all;
}

TEST(RecoveryCopy, LivesInTheRecoveryFolderOfTheDataFolder) {
    EXPECT_EQ(recoveryFolder("/data"), fs::path("/data/recovery"));
}

TEST(RecoveryCopy, IsReadableByTheUserOnlyInAFolderOfTheUserOnly) {
    test::TempDir temp;
    const fs::path folder = recoveryFolder(temp.path());
    // With no umask the permissions seen below are those the code asks for itself; a strict umask
    // of the tester could otherwise hide a mode that is too wide.
    const mode_t old = ::umask(0);
    RecoveryCopy copy = RecoveryCopy::create(folder);
    copy.write("{}", "/home/u/a.abc");
    ::umask(old);
    // The folder is 0700 and both files are 0600.
    EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(copy.copyFile()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(permissionsOf(copy.nameFile()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lum::test::readFile(copy.copyFile()), "{}");
    EXPECT_EQ(copy.documentFile(), fs::path("/home/u/a.abc"));
}

TEST(RecoveryCopy, AFolderOthersMayEnterIsRefused) {
    test::TempDir temp;
    const fs::path folder = recoveryFolder(temp.path());
    fs::create_directory(folder);
    // Set separately because create_directory() is subject to the umask, which would usually take
    // away the write bits of the others.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_THROW(RecoveryCopy::create(folder), RecoveryError);
    // The refusal comes before anything is made: not even a lock file is left in the folder.
    EXPECT_TRUE(fs::is_empty(folder));
}

// Both copies belong to one process, so an id made from the process id alone would not be enough.
TEST(RecoveryCopy, TwoEditorsNeverShareAName) {
    test::TempDir temp;
    RecoveryCopy a = RecoveryCopy::create(temp.path());
    RecoveryCopy b = RecoveryCopy::create(temp.path());
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a.copyFile(), b.copyFile());
}

// The object stays alive through the whole test and with it the lock, which must keep out even a
// search made by the same process.
TEST(RecoveryCopy, ACopyOfARunningEditorIsNeverTaken) {
    test::TempDir temp;
    RecoveryCopy running = RecoveryCopy::create(temp.path());
    running.write("running", "");
    EXPECT_TRUE(fakes::takeAllOrphans(temp.path()).empty());
    EXPECT_EQ(lum::test::readFile(running.copyFile()), "running");
    EXPECT_TRUE(fs::exists(running.lockFile()));
}

// Leaving the inner block releases the lock and deletes nothing. From then on the orphans vector
// holds the copy, so the second search comes back empty until removeAll() deletes the copy, its
// name and its lock.
TEST(RecoveryCopy, ALeftCopyIsTakenOnceAndRemovedWhole) {
    test::TempDir temp;
    fs::path copyFile;
    {
        RecoveryCopy gone = RecoveryCopy::create(temp.path());
        gone.write("left", "/home/u/left.abc");
        copyFile = gone.copyFile();
    } // the lock goes as the process would go
    std::vector<RecoveryCopy> orphans = fakes::takeAllOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].copyFile(), copyFile);
    EXPECT_EQ(orphans[0].documentFile(), fs::path("/home/u/left.abc"));
    // A second editor starting meanwhile does not see it.
    EXPECT_TRUE(fakes::takeAllOrphans(temp.path()).empty());
    orphans[0].removeAll();
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// create() makes the lock file at once, before any write, so an editor that never had unsaved
// changes leaves just that. The search offers nothing for it and deletes it.
TEST(RecoveryCopy, ALockLeftWithoutACopyIsCleanedAway) {
    test::TempDir temp;
    { RecoveryCopy unmodified = RecoveryCopy::create(temp.path()); }
    EXPECT_FALSE(fs::is_empty(temp.path()));
    EXPECT_TRUE(fakes::takeAllOrphans(temp.path()).empty());
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// The order follows the modification time of the copy file. The times are set a minute apart
// because three quick writes could get equal ones; copy 2 is the newest, so the ids are expected
// as those of 2, 1, 0.
TEST(RecoveryCopy, LeftCopiesComeNewestFirst) {
    test::TempDir temp;
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        RecoveryCopy gone = RecoveryCopy::create(temp.path());
        gone.write(std::to_string(i), "");
        fs::last_write_time(gone.copyFile(),
                            fs::file_time_type::clock::now() + std::chrono::minutes(i));
        // Inserting at the front builds the expected newest-first order.
        ids.insert(ids.begin(), gone.id());
    }
    std::vector<RecoveryCopy> orphans = fakes::takeAllOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(orphans[i].id(), ids[i]);
}

// A first start, before any copy was made, is no error.
TEST(RecoveryCopy, AMissingFolderHasNoCopies) {
    test::TempDir temp;
    EXPECT_TRUE(fakes::takeAllOrphans(temp.path() / "none").empty());
}

// An empty file stands for an unnamed document, which is also the answer to bytes that are no
// usable path.
struct NameCase {
    std::string name;
    std::string bytes;
    fs::path file;
};
LUM_TEST_NAMED_ROWS(NameCase)

class NameFileTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameFileTest, ReadsTheDocumentsFileOrUnnamed) {
    EXPECT_EQ(parseNameFile(GetParam().bytes), GetParam().file);
}

// The explicit length 4 keeps the NUL and the "b" in the string. Without it the string would end
// at "/a", a valid absolute path, and the case would test nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameFileTest,
    ::testing::Values(NameCase{"unnamed", "", ""},
                      NameCase{"an absolute path", "/home/u/a.abc", "/home/u/a.abc"},
                      NameCase{"a Russian name", "/home/u/сообщение.abc", "/home/u/сообщение.abc"},
                      NameCase{"a relative path is no document's file", "a.abc", ""},
                      NameCase{"a line break is no path", "/a.abc\n/b.abc", ""},
                      NameCase{"a NUL is no path", std::string("/a\0b", 4), ""}),
    lum::test::caseName);

// Whatever stands at the copy's places is ours only when we made it: a link
// planted there is never followed, so nothing outside the recovery folder is
// made or has its permissions changed.
struct PlantedLink {
    std::string name;
    std::string_view extension; // of the file replaced by a link
    // A missing target shows whether a file is created through the link; an existing one shows
    // whether its bytes or permissions are changed.
    bool targetExists;
};
LUM_TEST_NAMED_ROWS(PlantedLink)

class PlantedLinkTest : public ::testing::TestWithParam<PlantedLink> {};

// The link can be planted only after create(), since the copy's file names depend on its id.
TEST_P(PlantedLinkTest, IsRefusedAndNothingOutsideIsTouched) {
    test::TempDir temp;
    const fs::path outside = temp.path() / "outside";
    const fs::path target = outside / "target";
    fs::create_directory(outside);
    if (GetParam().targetExists) {
        test::writeFile(target, "someone's");
        // Readable by group and others, so that narrowing the permissions to the user through the
        // link would show.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
    }
    RecoveryCopy copy = RecoveryCopy::create(recoveryFolder(temp.path()));
    const fs::path planted =
        GetParam().extension == kNameExtension ? copy.nameFile() : copy.copyFile();
    fs::create_symlink(target, planted);
    // Caught by hand rather than with EXPECT_THROW, because the kind of problem and the file it
    // names are checked too.
    try {
        copy.write("{}", "/home/u/a.abc");
        ADD_FAILURE() << "written through the link";
    } catch (const RecoveryError& e) {
        EXPECT_EQ(e.problem(), RecoveryProblem::NotAPlainFile);
        EXPECT_EQ(e.file(), planted);
    }
    // The link is left in place, neither removed nor replaced by a file.
    EXPECT_TRUE(fs::is_symlink(planted));
    if (GetParam().targetExists) {
        EXPECT_EQ(test::readFile(target), "someone's");
        EXPECT_EQ(permissionsOf(target), fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read);
    } else {
        EXPECT_FALSE(fs::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedLinkTest,
    ::testing::Values(PlantedLink{"name file linked to a new file", kNameExtension, false},
                      PlantedLink{"name file linked to another file", kNameExtension, true},
                      PlantedLink{"copy linked to a new file", kCopyExtension, false},
                      PlantedLink{"copy linked to another file", kCopyExtension, true}),
    lum::test::caseName);

// Opening a FIFO for writing normally blocks until a reader comes, and none does here, so a plain
// open would hang the test instead of failing it.
TEST(RecoveryCopy, AFifoAtTheCopysPlaceIsRefusedWithoutWaiting) {
    test::TempDir temp;
    RecoveryCopy copy = RecoveryCopy::create(temp.path());
    ASSERT_EQ(::mkfifo(copy.copyFile().c_str(), 0600), 0);
    EXPECT_THROW(copy.write("{}", ""), RecoveryError);
}

struct RestoredNameCase {
    std::string name;
    // Functions rather than paths, because the temporary folder is known only when the test runs.
    std::function<fs::path(const fs::path& temp)> written; // in the name file
    std::function<fs::path(const fs::path& temp)> restored;
};
LUM_TEST_NAMED_ROWS(RestoredNameCase)

class RestoredNameTest : public ::testing::TestWithParam<RestoredNameCase> {};

TEST_P(RestoredNameTest, IsANormalPathToAFileTheUserMayReplace) {
    test::TempDir temp;
    fs::create_directories(temp.path() / "docs" / "sub");
    test::writeFile(temp.path() / "docs" / "a.abc", "{}");
    EXPECT_EQ(restoredName(GetParam().written(temp.path())), GetParam().restored(temp.path()));
}

// "docs/sub/../a.abc" becomes "docs/a.abc", which exists and is kept. "docs/../../passwd" becomes
// a "passwd" beside the temporary folder, which does not exist, so the result is the empty path.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoredNameTest,
    ::testing::Values(
        RestoredNameCase{"a document's file",
                         [](const fs::path& t) { return t / "docs" / "a.abc"; },
                         [](const fs::path& t) { return t / "docs" / "a.abc"; }},
        RestoredNameCase{"dots after a folder are made normal",
                         [](const fs::path& t) { return t / "docs" / "sub" / ".." / "a.abc"; },
                         [](const fs::path& t) { return t / "docs" / "a.abc"; }},
        RestoredNameCase{"dots leading to a missing file are unnamed",
                         [](const fs::path& t) { return t / "docs" / ".." / ".." / "passwd"; },
                         [](const fs::path&) { return fs::path(); }},
        RestoredNameCase{"a relative path is unnamed",
                         [](const fs::path&) { return fs::path("docs/a.abc"); },
                         [](const fs::path&) { return fs::path(); }},
        RestoredNameCase{"a folder is unnamed", [](const fs::path& t) { return t / "docs"; },
                         [](const fs::path&) { return fs::path(); }},
        RestoredNameCase{"a missing file is unnamed",
                         [](const fs::path& t) { return t / "docs" / "gone.abc"; },
                         [](const fs::path&) { return fs::path(); }},
        RestoredNameCase{"unnamed stays unnamed", [](const fs::path&) { return fs::path(); },
                         [](const fs::path&) { return fs::path(); }}),
    lum::test::caseName);

TEST(RestoredName, AFileInAFolderTheUserMayNotWriteIsUnnamed) {
    // Permission bits do not stop root, so the folder would count as writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into every folder";
    test::TempDir temp;
    test::writeFile(temp.path() / "a.abc", "{}");
    // Reading and entering stay allowed, so the file can still be found; what is missing is the
    // right to write into its folder.
    fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(restoredName(temp.path() / "a.abc"), fs::path());
    // Given back so that the temporary folder can be emptied and removed.
    fs::permissions(temp.path(), fs::perms::owner_all);
}

} // namespace
} // namespace lum::recovery
