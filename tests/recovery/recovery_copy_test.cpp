#include "editor/recovery/recovery_copy.h"
#include "editor/recovery/recovery_texts.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

fs::perms permissionsOf(const fs::path& p) {
    return fs::status(p).permissions() & fs::perms::all;
}

TEST(RecoveryCopy, LivesInTheRecoveryFolderOfTheDataFolder) {
    EXPECT_EQ(recoveryFolder("/data"), fs::path("/data/recovery"));
}

TEST(RecoveryCopy, IsReadableByTheUserOnlyInAFolderOfTheUserOnly) {
    test::TempDir temp;
    const fs::path folder = recoveryFolder(temp.path());
    const mode_t old = ::umask(0);
    RecoveryCopy copy = RecoveryCopy::create(folder);
    copy.write("{}", "/home/u/a.abc");
    ::umask(old);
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
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_THROW(RecoveryCopy::create(folder), RecoveryError);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(RecoveryCopy, TwoEditorsNeverShareAName) {
    test::TempDir temp;
    RecoveryCopy a = RecoveryCopy::create(temp.path());
    RecoveryCopy b = RecoveryCopy::create(temp.path());
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a.copyFile(), b.copyFile());
}

TEST(RecoveryCopy, ACopyOfARunningEditorIsNeverTaken) {
    test::TempDir temp;
    RecoveryCopy running = RecoveryCopy::create(temp.path());
    running.write("running", "");
    EXPECT_TRUE(takeOrphans(temp.path()).empty());
    EXPECT_EQ(lum::test::readFile(running.copyFile()), "running");
    EXPECT_TRUE(fs::exists(running.lockFile()));
}

TEST(RecoveryCopy, ALeftCopyIsTakenOnceAndRemovedWhole) {
    test::TempDir temp;
    fs::path copyFile;
    {
        RecoveryCopy gone = RecoveryCopy::create(temp.path());
        gone.write("left", "/home/u/left.abc");
        copyFile = gone.copyFile();
    } // the lock goes as the process would go
    std::vector<RecoveryCopy> orphans = takeOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].copyFile(), copyFile);
    EXPECT_EQ(orphans[0].documentFile(), fs::path("/home/u/left.abc"));
    // A second editor starting meanwhile does not see it.
    EXPECT_TRUE(takeOrphans(temp.path()).empty());
    orphans[0].removeAll();
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(RecoveryCopy, ALockLeftWithoutACopyIsCleanedAway) {
    test::TempDir temp;
    { RecoveryCopy unmodified = RecoveryCopy::create(temp.path()); }
    EXPECT_FALSE(fs::is_empty(temp.path()));
    EXPECT_TRUE(takeOrphans(temp.path()).empty());
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(RecoveryCopy, LeftCopiesComeNewestFirst) {
    test::TempDir temp;
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        RecoveryCopy gone = RecoveryCopy::create(temp.path());
        gone.write(std::to_string(i), "");
        fs::last_write_time(gone.copyFile(),
                            fs::file_time_type::clock::now() + std::chrono::minutes(i));
        ids.insert(ids.begin(), gone.id());
    }
    std::vector<RecoveryCopy> orphans = takeOrphans(temp.path());
    ASSERT_EQ(orphans.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(orphans[i].id(), ids[i]);
}

TEST(RecoveryCopy, AMissingFolderHasNoCopies) {
    test::TempDir temp;
    EXPECT_TRUE(takeOrphans(temp.path() / "none").empty());
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFileTest,
    ::testing::Values(NameCase{"unnamed", "", ""},
                      NameCase{"an absolute path", "/home/u/a.abc", "/home/u/a.abc"},
                      NameCase{"a Russian name", "/home/u/сообщение.abc", "/home/u/сообщение.abc"},
                      NameCase{"a relative path is no document's file", "a.abc", ""},
                      NameCase{"a line break is no path", "/a.abc\n/b.abc", ""},
                      NameCase{"a NUL is no path", std::string("/a\0b", 4), ""}),
    lum::test::caseName);

TEST(RecoveryTexts, TheQuestionNamesTheFileOrUnnamed) {
    const auto at = std::chrono::system_clock::now();
    EXPECT_NE(restoreQuestion("/home/u/a.abc", at)
                  .find("Восстановить несохранённый документ «/home/u/a.abc» от "),
              std::string::npos);
    const std::string unnamed = restoreQuestion("", at);
    EXPECT_NE(unnamed.find("«Unnamed»"), std::string::npos);
    EXPECT_EQ(unnamed.back(), '?');
}

} // namespace
} // namespace lum::recovery
