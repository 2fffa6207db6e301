/*
 * Saves real files in a temporary folder through replaceFile and FileReplacement, then looks at
 * what is left on disk. The checks cover the bytes, the permission bits, the kind of file at the
 * path and the number of entries in the folder, since a leftover temporary file would raise that
 * number. One group of tests saves over regular files and links, another over devices, FIFOs,
 * folders and sockets, which must keep their kind. The last tests use FileReplacement directly,
 * where pieces go in through write and the old file stays readable until commit.
 */
#include "common/fileio/replace_file.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using lum::fileio::replaceFile;

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    // A file that cannot be opened reads as an empty string, so a comparison with non-empty text
    // fails for a missing file too.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts names directly in the folder, hidden ones included but not "." and "..", and does not
    // go into subfolders. A temporary file left beside a target therefore counts.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    lum::test::TempDir temp_;
    // Must stay below temp_: members are initialised in the order they are declared, and this one
    // asks temp_ for its path.
    const fs::path dir_ = temp_.path();
};

} // namespace

TEST_F(ReplaceFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    const fs::path p = dir_ / "doc.abc";
    replaceFile(p, "first");
    // The length is given because a zero byte would end a plain literal after "second": 6 letters,
    // the zero and 11 more characters make 18.
    replaceFile(p, std::string("second\0with a zero", 18));
    EXPECT_EQ(read(p), std::string("second\0with a zero", 18));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, KeepsThePermissionsOfTheFileItReplaces) {
    const fs::path p = dir_ / "sensor.ini";
    replaceFile(p, "old");
    // 0640 differs from the 0644 that the common umask of 022 gives a new file, so a replacement
    // that kept its own mode would show.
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
    // Both checks are needed: a rename over the link would make it a regular file, and the text
    // would then not reach the file behind it.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(ReplaceFile, AMissingFolderIsReportedAndNothingIsLeft) {
    EXPECT_THROW(replaceFile(dir_ / "missing" / "doc.abc", "x"), std::system_error);
    // Zero entries also means that the missing folder was not created on the way.
    EXPECT_EQ(entries(), 0u);
}

namespace {

using lum::fileio::ReadOnlyFileError;
using lum::fileio::ReplaceOptions;
using lum::test::caseName;
using lum::test::Named;

// What stands at a path, as lstat tells it.
mode_t kindAt(const fs::path& p) {
    struct stat st {};
    // lstat does not follow a link, so a link gives S_IFLNK whatever it points to. Zero stands for
    // a path that cannot be examined and equals none of the S_IF kinds.
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A socket bound to a path in the folder, kept open for the test.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array, so the copy is bounded and always ends in a zero. Tests
        // should bind short names, as a longer path would be cut.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // bind is recorded and the test goes on.
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "cannot bind " << path;
    }
    ~BoundSocket() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int fd_;
};

// Something that is not a regular file, and what writing to it must do.
struct SpecialTarget {
    // Runs inside the test body with that case's own folder; it creates the target there if it
    // needs one and returns the path to write to. The device cases ignore the folder.
    std::function<fs::path(const fs::path& dir)> make;
    bool written;    // replaceFile returns, having written into it
    mode_t kindLeft; // what stands there afterwards: the same kind as before
};

class ReplaceFileAtASpecialFile : public ::testing::TestWithParam<Named<SpecialTarget>> {
protected:
    lum::test::TempDir dir;
};

// Works as root and as an ordinary user: nothing is created beside the
// devices, and a rename over them would be the fault looked for.
TEST_P(ReplaceFileAtASpecialFile, NeverRenamesOverIt) {
    const SpecialTarget& c = GetParam().value;
    const fs::path target = c.make(dir.path());
    if (c.written)
        EXPECT_NO_THROW(replaceFile(target, "GIF89a"));
    else
        EXPECT_THROW(replaceFile(target, "GIF89a"), std::system_error);
    // For the link case this expects S_IFLNK and not the kind of the device behind it.
    EXPECT_EQ(kindAt(target), c.kindLeft);
    // Looks for hidden names instead of counting entries, because the device cases leave the
    // folder empty while the others leave "out.gif" in it.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary file is left";
}

fs::path fifo(const fs::path& dir) {
    const fs::path p = dir / "out.gif";
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return p;
}

// /dev/full opens normally and fails each write with ENOSPC, so that case tests the write error
// and not the open. The FIFO without a reader would hang the test if it were opened for writing in
// blocking mode.
INSTANTIATE_TEST_SUITE_P(
    , ReplaceFileAtASpecialFile,
    ::testing::Values(Named<SpecialTarget>{"DevNullIsWrittenInto",
                                           {[](const fs::path&) { return fs::path("/dev/null"); },
                                            true, S_IFCHR}},
                      Named<SpecialTarget>{
                          "DevFullReportsItsWriteError",
                          {[](const fs::path&) { return fs::path("/dev/full"); }, false, S_IFCHR}},
                      Named<SpecialTarget>{"AFifoNobodyReadsIsRefusedAtOnce",
                                           {fifo, false, S_IFIFO}},
                      Named<SpecialTarget>{"AFolderIsRefused",
                                           {[](const fs::path& dir) {
                                                fs::create_directory(dir / "out.gif");
                                                return dir / "out.gif";
                                            },
                                            false, S_IFDIR}},
                      Named<SpecialTarget>{"ALinkToDevNullIsWrittenThrough",
                                           {[](const fs::path& dir) {
                                                fs::create_symlink("/dev/null", dir / "out.gif");
                                                return dir / "out.gif";
                                            },
                                            true, S_IFLNK}}),
    caseName);

TEST_F(ReplaceFile, WritesIntoAFifoThatIsReadAndLeavesItAFifo) {
    const fs::path p = dir_ / "out.gif";
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    // The reader must be open before the save, which is refused without one. O_NONBLOCK lets this
    // open return although no writer exists yet. Six bytes fit in the pipe's buffer, so one thread
    // can write first and read afterwards.
    const int reader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    replaceFile(p, "GIF89a");
    // Zeroed and larger than the six bytes expected, so the text is terminated when it is made
    // into a string.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 6);
    ::close(reader);
    EXPECT_EQ(std::string(got), "GIF89a");
    EXPECT_EQ(kindAt(p), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entries(), 1u);
}

// An editor saving into a FIFO whose reader goes away reports the failed
// write and goes on running: SIGPIPE does not end it.
TEST_F(ReplaceFile, AFifoWhoseReaderGoesAwayIsAFailedWrite) {
    const fs::path p = dir_ / "out.gif";
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    const int reader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::thread goesAway([reader] {
        // The descriptor does not block, so a read made too early would return at once with
        // nothing. Waiting here makes sure the save has begun writing before the reader closes.
        pollfd ready{reader, POLLIN, 0};
        ::poll(&ready, 1, -1);
        char first = 0;
        [[maybe_unused]] const auto n = ::read(reader, &first, 1);
        ::close(reader);
    });
    try {
        // 4 << 20 is 4194304 bytes, far more than the 64 KiB a Linux pipe holds by default, so the
        // save is still writing when the reader closes.
        replaceFile(p, std::string(4 << 20, 'x'));
        ADD_FAILURE() << "all written";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), EPIPE) << e.what();
    }
    // A thread that is still joinable when destroyed ends the whole process, so the join comes
    // after the catch, on the way both outcomes take.
    goesAway.join();
    EXPECT_EQ(kindAt(p), static_cast<mode_t>(S_IFIFO));
}

TEST_F(ReplaceFile, RefusesASocket) {
    const fs::path p = dir_ / "s";
    const BoundSocket socket(p);
    EXPECT_THROW(replaceFile(p, "x"), std::system_error);
    EXPECT_EQ(kindAt(p), static_cast<mode_t>(S_IFSOCK));
    EXPECT_EQ(entries(), 1u);
}

// Also as root, who could write it: a file nobody may write is read-only.
TEST_F(ReplaceFile, LeavesAReadOnlyFileAsItIs) {
    const fs::path p = dir_ / "doc.abc";
    replaceFile(p, "old");
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    // Renaming over a file takes write access to the folder, not to the file, so mode 0444 alone
    // would not stop a replacement.
    EXPECT_THROW(replaceFile(p, "new"), ReadOnlyFileError);
    EXPECT_EQ(read(p), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, SavesUnderTheLongestNamesAFolderHolds) {
    // 255 bytes is the longest name usual Linux file systems take, so a temporary name that adds
    // to it has to cut it. The second save also covers replacing an existing file under such a
    // name.
    for (const std::size_t length : {244u, 255u}) {
        const fs::path p = dir_ / std::string(length, 'a');
        replaceFile(p, "first");
        replaceFile(p, "second");
        EXPECT_EQ(read(p), "second") << length;
    }
    // A name of two-byte characters is cut between characters, never inside one.
    std::string cyrillic;
    // 127 letters of two bytes make 254, and the "a" added below brings the name to 255 bytes. A
    // cut after an odd number of bytes would split a letter.
    for (int i = 0; i < 127; ++i)
        cyrillic += "ж";
    replaceFile(dir_ / (cyrillic + "a"), "x");
    EXPECT_EQ(read(dir_ / (cyrillic + "a")), "x");
    EXPECT_EQ(entries(), 3u);
}

TEST_F(ReplaceFile, MakesTheFileADanglingLinkNamesAndKeepsTheLink) {
    fs::create_directories(dir_ / "real");
    const fs::path link = dir_ / "doc.abc";
    // The relative target is resolved from the link's folder, not from the working directory;
    // "real" exists and "new.abc" does not yet.
    fs::create_symlink("real/new.abc", link);
    replaceFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(dir_ / "real" / "new.abc"), "new");
}

TEST_F(ReplaceFile, RefusesALinkWhenLinksAreNotFollowed) {
    const fs::path real = dir_ / "someone-elses";
    replaceFile(real, "theirs");
    const fs::path link = dir_ / "sensor.ini";
    fs::create_symlink(real, link);
    EXPECT_THROW(replaceFile(link, "ours", ReplaceOptions{.followLinks = false}),
                 std::system_error);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "theirs");
    // With the link gone the same call succeeds, which shows that the link was refused and not the
    // name or the option.
    fs::remove(link);
    replaceFile(link, "ours", ReplaceOptions{.followLinks = false});
    EXPECT_EQ(read(link), "ours");
}

TEST_F(ReplaceFile, RemovesTheTemporaryFileOfAKilledSaveOfTheSameFile) {
    // A process that has ended stands for the killed one.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // These names spell out the pattern of the temporary names, for process 4321
    // ".doc.abc.tmp-4321-0", and must change together with it. The parent process stands for a
    // save still running.
    const fs::path left = dir_ / (".doc.abc.tmp-" + std::to_string(gone) + "-0");
    const fs::path running = dir_ / (".doc.abc.tmp-" + std::to_string(::getppid()) + "-0");
    const fs::path other = dir_ / (".other.abc.tmp-" + std::to_string(gone) + "-0");
    for (const fs::path& p : {left, running, other})
        lum::test::writeFile(p, "half");
    replaceFile(dir_ / "doc.abc", "whole");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running)) << "a save that still runs keeps its file";
    // Its process has ended too, but it belongs to another target, so saving doc.abc leaves it
    // alone.
    EXPECT_TRUE(fs::exists(other));
}

} // namespace
TEST_F(ReplaceFile, PiecesWrittenReplaceTheFileOnlyAtCommit) {
    const fs::path p = dir_ / "a.gif";
    replaceFile(p, "old");
    lum::fileio::FileReplacement replacement(p);
    replacement.write("ne");
    replacement.write("w");
    EXPECT_EQ(read(p), "old");
    replacement.commit();
    EXPECT_EQ(read(p), "new");
    // Counted while the replacement object still exists, so commit itself must leave no temporary
    // file.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, AReplacementDroppedBeforeCommitLeavesTheFileAsItWas) {
    const fs::path p = dir_ / "a.gif";
    replaceFile(p, "old");
    {
        // The inner block ends the object's life without a commit; its destructor has to discard
        // what was written.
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
        // Nothing is written after this, so the error can only come from the constructor.
        lum::fileio::FileReplacement replacement(dir_ / "frames");
        FAIL() << "a replacement of a folder was made";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
    }
    EXPECT_EQ(entries(), 1u);
}
