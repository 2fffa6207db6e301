// Links in a shared folder (sticky, writable by everyone, as /tmp): one that
// another user planted is not followed, whatever the machine's
// fs.protected_symlinks says. The tests run as root and give links to
// "nobody"; as anyone else they are skipped.
#include "common/fileio/read_file.h"
#include "common/fileio/shared_folder_links.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lum::test::caseName;
using lum::test::Named;

constexpr uid_t kNobody = 65534;

struct Layout {
    mode_t folderMode;   // of the folder that holds the link
    bool folderOfNobody; // the folder's owner
    bool linkOfNobody;   // the link's owner; else the reader's
    const char* path;    // read from the folder's parent
    bool refused;
};

class SharedFolderLink : public ::testing::TestWithParam<Named<Layout>> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving a link to another user takes root";
    }
    lum::test::TempDir dir;
};

// dir/shared holds "docs", a link to dir/elsewhere; dir/shared/sched is the
// schedule's own folder; dir/to_shared is the reader's link to dir/shared.
TEST_P(SharedFolderLink, IsFollowedOnlyWhenItsOwnerMayBeTrusted) {
    const Layout& c = GetParam().value;
    const fs::path shared = dir.path() / "shared";
    fs::create_directories(shared / "sched");
    fs::create_directories(dir.path() / "elsewhere");
    lum::test::writeFile(dir.path() / "elsewhere" / "doc.abc", "text");
    fs::create_symlink(dir.path() / "elsewhere", shared / "docs");
    fs::create_symlink(shared, dir.path() / "to_shared");
    ASSERT_EQ(::lchown((shared / "docs").c_str(), c.linkOfNobody ? kNobody : 0, 0), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOfNobody ? kNobody : 0, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

    const fs::path path = dir.path() / c.path;
    EXPECT_EQ(lum::fileio::followsForeignLinkInSharedFolder(path), c.refused);
    const auto read = lum::fileio::readWholeFile(path, 100);
    if (c.refused) {
        EXPECT_EQ(read.problem, lum::fileio::ReadProblem::ReadError);
        EXPECT_EQ(read.error, EACCES);
    } else {
        EXPECT_EQ(read.bytes, "text");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SharedFolderLink,
    ::testing::Values(
        Named<Layout>{"another_users_link_in_a_shared_folder",
                      {01777, false, true, "shared/docs/doc.abc", true}},
        Named<Layout>{"reached_by_going_up_from_the_schedules_folder",
                      {01777, false, true, "shared/sched/../docs/doc.abc", true}},
        Named<Layout>{"reached_through_a_link_to_the_shared_folder",
                      {01777, false, true, "to_shared/docs/doc.abc", true}},
        Named<Layout>{"the_readers_own_link", {01777, false, false, "shared/docs/doc.abc", false}},
        Named<Layout>{"the_folder_owners_link", {01777, true, true, "shared/docs/doc.abc", false}},
        Named<Layout>{"a_writable_folder_without_the_sticky_bit",
                      {0777, false, true, "shared/docs/doc.abc", false}},
        Named<Layout>{"a_sticky_folder_only_its_owner_writes",
                      {01755, false, true, "shared/docs/doc.abc", false}}),
    caseName);

} // namespace
