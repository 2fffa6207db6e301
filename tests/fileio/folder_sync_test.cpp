// A replacement flushes the folder after its rename, so the new file survives
// a power cut; a file system that cannot flush folders is no error.
#include "common/fileio/replace_file.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace {

// What this program's flushes of folders met, and what the next ones are
// made to fail with (0: they pass to the system).
std::mutex syncedMutex;
std::set<std::pair<dev_t, ino_t>> syncedFolders;
std::atomic<int> folderSyncFailure{0};

} // namespace

// Every fsync of this test program passes through here: it notes the
// folders flushed and can fail them as a file system would.
extern "C" int fsync(int fd) {
    static const auto system = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        {
            const std::lock_guard lock(syncedMutex);
            syncedFolders.insert({st.st_dev, st.st_ino});
        }
        if (const int failure = folderSyncFailure.load()) {
            errno = failure;
            return -1;
        }
    }
    return system(fd);
}

namespace lum::fileio {
namespace {

namespace fs = std::filesystem;

struct FolderSync {
    int failure;   // of the folder's flush
    bool replaced; // replaceFile returns rather than throws
};
using Row = test::Named<FolderSync>;

class ReplacementFolder : public testing::TestWithParam<Row> {
protected:
    void TearDown() override { folderSyncFailure = 0; }
};

TEST_P(ReplacementFolder, IsFlushedAfterTheRename) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "cmpres8.dat";
    test::writeFile(file, "old");
    struct stat folder {};
    ASSERT_EQ(::stat(dir.path().c_str(), &folder), 0);
    {
        const std::lock_guard lock(syncedMutex);
        syncedFolders.clear();
    }
    folderSyncFailure = GetParam().value.failure;
    if (GetParam().value.replaced) {
        replaceFile(file, "new");
    } else {
        EXPECT_THROW(replaceFile(file, "new"), std::system_error);
    }
    folderSyncFailure = 0;
    // The content is in place either way: the flush comes after the rename.
    EXPECT_EQ(test::readFile(file), "new");
    const std::lock_guard lock(syncedMutex);
    EXPECT_EQ(syncedFolders.count({folder.st_dev, folder.st_ino}), 1u);
}

const Row kFolderSyncs[] = {
    {"Flushed", {0, true}},
    {"AFileSystemThatCannotFlushFolders", {EINVAL, true}},
    {"AFileSystemWithoutFlushes", {ENOTSUP, true}},
    {"ADiskFaultIsReported", {EIO, false}},
};

INSTANTIATE_TEST_SUITE_P(Failures, ReplacementFolder, testing::ValuesIn(kFolderSyncs),
                         test::caseName);

} // namespace
} // namespace lum::fileio
