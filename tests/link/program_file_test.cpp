/*
 * Checks that ReadProgramFile returns a file's bytes up to kMaxProgramSize and gives a distinct
 * status for one that is too large, missing or not a regular file. Each row makes its own file in
 * a fresh temporary folder, which lives until the row's checks are over.
 */
#include "editor/link/link_protocol.h"
#include "editor/link/program_file.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lum::link;
using lum::test::Named;
namespace fs = std::filesystem;

namespace {

struct FileCase {
    // Makes the file in the folder; returns its path.
    std::function<fs::path(const fs::path& dir)> make;
    ProgramFile::Status status;
    // The bytes expected back, not the size on disk: a file over the limit yields 0, with no part
    // of it kept.
    std::size_t size;
};

fs::path Sized(const fs::path& dir, std::size_t n) {
    lum::test::writeFile(dir / "p.dat", std::string(n, '\x42'));
    return dir / "p.dat";
}

class ProgramFileRead : public testing::TestWithParam<Named<FileCase>> {};

TEST_P(ProgramFileRead, ReadsToTheEndWithinTheLimit) {
    lum::test::TempDir dir;
    const FileCase& c = GetParam().value;
    const ProgramFile f = ReadProgramFile(c.make(dir.path()));
    EXPECT_EQ(f.status, c.status) << f.error;
    EXPECT_EQ(f.bytes.size(), c.size);
    // The other statuses must bring an explanation; TooLarge is exempt because the status says it
    // all.
    if (c.status != ProgramFile::Status::Read && c.status != ProgramFile::Status::TooLarge) {
        EXPECT_FALSE(f.error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramFileRead,
    testing::Values(
        Named<FileCase>{"empty file",
                        {[](auto& d) { return Sized(d, 0); }, ProgramFile::Status::Read, 0}},
        Named<FileCase>{"largest program",
                        {[](auto& d) { return Sized(d, kMaxProgramSize); },
                         ProgramFile::Status::Read, kMaxProgramSize}},
        Named<FileCase>{"one byte too many",
                        {[](auto& d) { return Sized(d, kMaxProgramSize + 1); },
                         ProgramFile::Status::TooLarge, 0}},
        Named<FileCase>{"missing",
                        {[](auto& d) { return d / "none.dat"; }, ProgramFile::Status::Missing, 0}},
        Named<FileCase>{"folder", {[](auto& d) { return d; }, ProgramFile::Status::NotAFile, 0}},
        Named<FileCase>{"pipe",
                        {[](auto& d) {
                             // A blocking open of a pipe for reading waits for a writer, and none
                             // comes here; a reader that opened it so would hang instead of
                             // returning NotAFile.
                             mkfifo((d / "fifo").c_str(), 0600);
                             return d / "fifo";
                         },
                         ProgramFile::Status::NotAFile, 0}},
        Named<FileCase>{
            "device",
            {[](auto&) { return fs::path("/dev/zero"); }, ProgramFile::Status::NotAFile, 0}}),
    lum::test::caseName);

TEST(ProgramFileRead, AFileThatReportsNoSizeIsReadToItsEnd) {
    // Files under /proc report a size of 0 and hold text all the same.
    const ProgramFile f = ReadProgramFile("/proc/self/status");
    ASSERT_EQ(f.status, ProgramFile::Status::Read);
    // A reader that stopped at the reported size would also end with status Read but hold no
    // bytes, so this count is the real check.
    EXPECT_GT(f.bytes.size(), 0u);
}

} // namespace
