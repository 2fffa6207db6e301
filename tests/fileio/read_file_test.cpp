/*
 * Checks what readWholeFile refuses, with which problem and wording, and that it returns other
 * files byte for byte. Each refused case carries a function that builds the thing to read inside a
 * temporary folder when the test runs, and the shared test body reads it and compares the result.
 * Two further tests cover the limit itself and files whose reported size is wrong.
 */
#include "common/fileio/read_file.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lum::fileio::ReadProblem;
using lum::fileio::readWholeFile;
using lum::test::caseName;
using lum::test::Named;

// The largest size still accepted: 100 bytes are read, 101 are refused. The expected texts below
// spell the number out, so they must change with it.
constexpr std::size_t kLimit = 100;

struct Refused {
    // Makes the thing to read in the folder and returns its path.
    std::function<fs::path(const fs::path& dir)> make;
    ReadProblem problem;
    // What describe returns for the result; the limit is passed to it again.
    std::string described;
};

class ReadWholeFileRefuses : public ::testing::TestWithParam<Named<Refused>> {
protected:
    // A new folder for each case, so the fixed names used by the helpers below cannot collide
    // between cases.
    lum::test::TempDir dir;
};

TEST_P(ReadWholeFileRefuses, AndSaysWhy) {
    const Refused& c = GetParam().value;
    const auto r = readWholeFile(c.make(dir.path()), kLimit);
    EXPECT_EQ(r.problem, c.problem);
    // A refusal hands over no partial content, not even for a file that is just one byte too
    // large.
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(describe(r, kLimit), c.described);
}

fs::path file(const fs::path& dir, std::size_t size) {
    const fs::path p = dir / "file";
    lum::test::writeFile(p, std::string(size, 'x'));
    return p;
}

// The target need not exist, which the dangling link case relies on.
fs::path link(const fs::path& dir, const fs::path& target) {
    const fs::path p = dir / "link";
    fs::create_symlink(target, p);
    return p;
}

// A path that goes through a regular file fails in the system with ENOTDIR, not ENOENT, yet it is
// expected to count as not found too.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReadWholeFileRefuses,
    ::testing::Values(Named<Refused>{"missing",
                                     {[](const fs::path& d) { return d / "nothing"; },
                                      ReadProblem::NotFound, "not found"}},
                      Named<Refused>{"under_a_file",
                                     {[](const fs::path& d) { return file(d, 1) / "inside"; },
                                      ReadProblem::NotFound, "not found"}},
                      Named<Refused>{"dangling_link",
                                     {[](const fs::path& d) { return link(d, d / "nothing"); },
                                      ReadProblem::NotFound, "not found"}},
                      Named<Refused>{"folder",
                                     {[](const fs::path& d) { return d; }, ReadProblem::IsFolder,
                                      "is a folder"}},
                      Named<Refused>{"link_to_a_folder",
                                     {[](const fs::path& d) { return link(d, d); },
                                      ReadProblem::IsFolder, "is a folder"}},
                      // A FIFO with no writer: opening it would wait for ever.
                      Named<Refused>{"fifo",
                                     {[](const fs::path& d) {
                                          ::mkfifo((d / "fifo").c_str(), 0600);
                                          return d / "fifo";
                                      },
                                      ReadProblem::NotRegularFile, "not a regular file"}},
                      // Endless: reading it would take all memory.
                      Named<Refused>{"link_to_dev_zero",
                                     {[](const fs::path& d) { return link(d, "/dev/zero"); },
                                      ReadProblem::NotRegularFile, "not a regular file"}},
                      Named<Refused>{"one_byte_over",
                                     {[](const fs::path& d) { return file(d, kLimit + 1); },
                                      ReadProblem::TooLarge, "larger than 100 bytes"}},
                      // 100 GB with no blocks behind it: refused from its size alone.
                      Named<Refused>{"huge_sparse_file",
                                     {[](const fs::path& d) {
                                          const fs::path p = file(d, 0);
                                          // 100ULL << 30 is 107374182400 bytes; the suffix keeps
                                          // the shift out of int, where it would overflow.
                                          fs::resize_file(p, 100ULL << 30);
                                          return p;
                                      },
                                      ReadProblem::TooLarge, "larger than 100 bytes"}}),
    caseName);

TEST(ReadWholeFile, ReadsAFileUpToTheLimitWhole) {
    lum::test::TempDir dir;
    std::string bytes(kLimit, '\0');
    // Gives 0, 7, 14 and so on, cut to one byte: the last is 99 * 7 = 693, kept as 181. The
    // content thus starts with a zero byte and includes a newline and values above 127, so reading
    // it as text or up to a zero would show.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    lum::test::writeFile(dir.path() / "f", bytes);
    fs::create_symlink(dir.path() / "f", dir.path() / "l");
    // The file has exactly kLimit bytes, so the limit itself must be accepted.
    EXPECT_EQ(readWholeFile(dir.path() / "f", kLimit).bytes, bytes);
    EXPECT_EQ(readWholeFile(dir.path() / "l", kLimit).bytes, bytes) << "links are followed";
    lum::test::writeFile(dir.path() / "empty", "");
    const auto empty = readWholeFile(dir.path() / "empty", kLimit);
    // The bytes are empty for a refusal as well, so only ok tells an empty file from a failed
    // read.
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

// Files of /proc report a size of 0 and still have content.
TEST(ReadWholeFile, ReadsToTheEndRatherThanTrustingTheReportedSize) {
    const auto r = readWholeFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(r.ok()) << describe(r, 1 << 20);
    EXPECT_NE(r.bytes.find("Name:"), std::string::npos);
    // A reported size of 0 is within the limit of 10, so the excess can only be noticed by
    // counting the bytes actually read.
    EXPECT_EQ(readWholeFile("/proc/self/status", 10).problem, ReadProblem::TooLarge);
}

} // namespace
