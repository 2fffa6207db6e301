#include "common/fileio/replace_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;
using lum::fileio::replaceFile;

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("replace_file_test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

} // namespace

TEST_F(ReplaceFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    const fs::path p = dir_ / "doc.abc";
    replaceFile(p, "first");
    replaceFile(p, std::string("second\0with a zero", 18));
    EXPECT_EQ(read(p), std::string("second\0with a zero", 18));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, KeepsThePermissionsOfTheFileItReplaces) {
    const fs::path p = dir_ / "sensor.ini";
    replaceFile(p, "old");
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    replaceFile(p, "new");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
    fs::create_directories(dir_ / "real");
    const fs::path real = dir_ / "real" / "doc.abc";
    const fs::path link = dir_ / "doc.abc";
    replaceFile(real, "old");
    fs::create_symlink(real, link);
    replaceFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(ReplaceFile, AMissingFolderIsReportedAndNothingIsLeft) {
    EXPECT_THROW(replaceFile(dir_ / "missing" / "doc.abc", "x"), std::system_error);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(ReplaceFile, PiecesWrittenReplaceTheFileOnlyAtCommit) {
    const fs::path p = dir_ / "a.gif";
    replaceFile(p, "old");
    lum::fileio::FileReplacement replacement(p);
    replacement.write("ne");
    replacement.write("w");
    EXPECT_EQ(read(p), "old");
    replacement.commit();
    EXPECT_EQ(read(p), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, AReplacementDroppedBeforeCommitLeavesTheFileAsItWas) {
    const fs::path p = dir_ / "a.gif";
    replaceFile(p, "old");
    {
        lum::fileio::FileReplacement replacement(p);
        replacement.write("new");
    }
    EXPECT_EQ(read(p), "old");
    EXPECT_EQ(entries(), 1u);
}

// Told before anything is written, not when the work is done.
TEST_F(ReplaceFile, AFolderIsRefusedWhenTheReplacementIsMade) {
    fs::create_directories(dir_ / "frames");
    try {
        lum::fileio::FileReplacement replacement(dir_ / "frames");
        FAIL() << "a replacement of a folder was made";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
    }
    EXPECT_EQ(entries(), 1u);
}
