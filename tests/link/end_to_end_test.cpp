/*
 * Runs the real lumtool as child processes and plays uploads and clock settings from one to the
 * other, over pseudo-terminals and loopback sockets. A test starts `lumtool sign`, reads its first
 * line to learn the port, gives that port to an uploader or a raw socket, and then checks the
 * output lines, the exit codes and the files in the sign's folder. Child carries all of this: its
 * line reading also keeps the processes in step, since a line shows that a stage has been reached.
 * The pace of network ports goes to the children through the environment, so it must be set before
 * they start.
 */
#include "editor/link/link_protocol.h"
#include "editor/serial/comm.h"
#include "tests/link/sample_program.h"
#include "tests/support/named_case.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using lum::test::Named;

namespace {

// A child process whose stdout (and stderr, when asked) the test reads line
// by line.
class Child {
public:
    // Starts args[0] with the write end of a pipe as its stdout. The program is not searched for
    // in PATH, so args[0] has to be a path.
    explicit Child(const std::vector<std::string>& args, bool withStderr = false) {
        int out[2];
        // Close-on-exec keeps the pipe ends out of other children. If a later child held a copy of
        // the write end, ReadLine would not see the end of output when this one exits. The copies
        // made by adddup2 lose the flag, so the child keeps its stdout.
        if (pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (withStderr)
            posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + args[0]);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its own write end, or read would never report the end of the output.
        close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        // Many signs run until they are killed, so this is their normal end. After Wait pid_ is -1
        // and the block is skipped, as the process has already been reaped and its number may
        // belong to another.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // The next line of output, or "" when none comes within a minute.
    std::string ReadLine() {
        for (;;) {
            // The buffer is searched before reading, because one read may bring several lines. A
            // last piece without a line break is not returned: at the end of output the result is
            // "". A blank line also gives "", so loops that read until "" stop there too.
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0)
                return "";
            char buf[256];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0)
                return "";
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Must come before Wait, which sets pid_ to -1; kill takes -1 to mean every process it may
    // signal.
    void Signal(int sig) { kill(pid_, sig); }

    // Gives the exit code, or -1 when a signal ended the child. It has no time limit. Output still
    // in the pipe can be read afterwards, since the pipe stays open until the destructor.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// The three kinds of port a sign is reached through, each played by
// `lumtool sign`: its first line of output is the port to name.
struct PortKindCase {
    std::vector<std::string> signOptions; // beside --dir and --count
    std::string portPrefix;
};

// Network ports are paced at the line's rate; a hundred times the sign's
// line keeps the test short.
constexpr const char* kFastPace = "480000";

class EveryPortKind : public testing::TestWithParam<Named<PortKindCase>> {
protected:
    // Set in the test's own environment, which Child passes on through environ, so it reaches the
    // processes started after this.
    void SetUp() override { setenv("LUMCRAFT8_NET_PACE", kFastPace, 1); }
};

TEST_P(EveryPortKind, VirtualSignStoresTheUploadedProgramAndSetsTheClock) {
    const PortKindCase& c = GetParam().value;
    lum::test::TempDir dir;
    fs::create_directories(dir.path() / "sign");
    const auto program = lum::test::SampleProgram();
    const fs::path sent = dir.path() / "cmpres8.dat";
    lum::test::writeFile(sent, std::string(program.begin(), program.end()));

    // Two transfers, the program and the clock setting, after which the sign exits by itself and
    // the last Wait can return.
    std::vector<std::string> signArgs{LUMTOOL_PATH, "sign", "--dir", (dir.path() / "sign").string(),
                                      "--count",    "2"};
    signArgs.insert(signArgs.end(), c.signOptions.begin(), c.signOptions.end());
    Child sign(signArgs);
    // Blocks until the sign has its port, so the uploader cannot start too early. For a listening
    // sign it also brings the real port number in place of the 0 asked for.
    const std::string port = sign.ReadLine();
    if (port.empty() && c.portPrefix.find("[::1]") != std::string::npos)
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    // rfind with position 0 matches at the front only, which makes it a test for a prefix; the
    // same form is used throughout.
    ASSERT_EQ(port.rfind(c.portPrefix, 0), 0u) << "port line: " << port;

    Child upload({LUMTOOL_PATH, "upload", "--port", port, sent.string()});
    EXPECT_EQ(upload.Wait(), 0);
    const std::string programLine = sign.ReadLine();
    EXPECT_EQ(programLine, "program: 1921 x 0x41, " + std::to_string(program.size()) +
                               " bytes, stored in " +
                               (dir.path() / "sign" / "cmpres8.dat").string());

    Child clock(
        {LUMTOOL_PATH, "clock", "--port", port, "--date", "2011-11-16", "--time", "14:05:09"});
    EXPECT_EQ(clock.Wait(), 0);
    // The bytes are the fields in order: 2011 is 0B, November 0B, the 16th 10, then 14:05:09 as 0E
    // 05 09.
    EXPECT_EQ(sign.ReadLine(), "clock: 1921 x 0x64, 2011-11-16 14:05:09 (0B 0B 10 0E 05 09)");
    EXPECT_EQ(sign.Wait(), 0);

    // The stored file must hold the program alone, without the run of 0x41 bytes that the sign
    // counted in front of it.
    const std::string stored = lum::test::readFile(dir.path() / "sign" / "cmpres8.dat");
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), program);
}

INSTANTIATE_TEST_SUITE_P(
    Port, EveryPortKind,
    testing::Values(
        Named<PortKindCase>{"pseudo-terminal", {{}, "/dev/"}},
        Named<PortKindCase>{"raw TCP", {{"--listen", "127.0.0.1:0"}, "socket://127.0.0.1:"}},
        Named<PortKindCase>{"RFC 2217",
                            {{"--listen", "127.0.0.1:0", "--rfc2217"}, "rfc2217://127.0.0.1:"}},
        Named<PortKindCase>{"raw TCP over IPv6", {{"--listen", "[::1]:0"}, "socket://[::1]:"}}),
    lum::test::caseName);

struct FailureCase {
    std::vector<std::string> args; // after "lumtool upload --port"
    std::string message;           // the one line on stderr
    int exitCode;
};

class UploadFailure : public testing::TestWithParam<Named<FailureCase>> {
public:
    // One folder per process: ctest runs each row as a process of its own, in
    // parallel, and one row's tear-down must not remove another's files.
    static const fs::path& Dir() { return folder->path(); }
    static void SetUpTestSuite() {
        folder = std::make_unique<lum::test::TempDir>();
        std::ofstream(Dir() / "big.dat").close();
        // One byte over the 540672 the sign takes. Resizing makes a file of that length without
        // writing its contents here.
        fs::resize_file(Dir() / "big.dat", 540673);
        std::ofstream(Dir() / "small.dat") << "\x02\x01\x03\x00\x00";
    }
    static void TearDownTestSuite() { folder.reset(); }

private:
    static inline std::unique_ptr<lum::test::TempDir> folder;
};

TEST_P(UploadFailure, ExitsWithOneLineInTheUsersTerms) {
    const FailureCase& c = GetParam().value;
    // Puts the suite's folder in place of "DIR". The table is built before SetUpTestSuite makes
    // the folder, so its rows cannot hold the real path. Each search starts again at the front, so
    // the folder's path must not itself contain "DIR".
    auto expand = [](std::string text) {
        for (auto at = text.find("DIR"); at != std::string::npos; at = text.find("DIR"))
            text.replace(at, 3, UploadFailure::Dir().string());
        return text;
    };
    std::vector<std::string> args{LUMTOOL_PATH, "upload", "--port"};
    for (const auto& a : c.args)
        args.push_back(expand(a));
    Child child(args, true);
    EXPECT_EQ(child.ReadLine(), expand(c.message));
    // The empty result here comes from the end of output, when the uploader has exited.
    EXPECT_EQ(child.ReadLine(), "") << "more than one line";
    EXPECT_EQ(child.Wait(), c.exitCode);
}

// A program the failures would send, in the suite's folder ("DIR").
const std::string kSmall = "DIR/small.dat";

// Exit code 2 stands for a program file that cannot be read, 1 for a port that cannot be used or a
// file that is too long. The file rows name /dev/null as the port, which would fail as well; that
// the file's message appears shows that the file is looked at first. /proc/self/status reports
// size 0 yet has contents, and getting as far as the port's message shows that it was accepted.
INSTANTIATE_TEST_SUITE_P(
    Upload, UploadFailure,
    testing::Values(
        Named<FailureCase>{"no such port",
                           {{"/dev/lum-no-such-port", kSmall},
                            "lumtool upload: /dev/lum-no-such-port: no such port (Error 2 No such "
                            "file or directory in function: CreateFile)",
                            1}},
        Named<FailureCase>{"not a serial port",
                           {{"/dev/null", kSmall},
                            "lumtool upload: /dev/null is not a serial port (Error 25 "
                            "Inappropriate ioctl for device in function: SetCommTimeouts)",
                            1}},
        Named<FailureCase>{"pseudo-terminal multiplexer",
                           {{"/dev/ptmx", kSmall},
                            "lumtool upload: /dev/ptmx is not a serial port (Error 25 "
                            "Inappropriate ioctl for device in function: GetFileType)",
                            1}},
        Named<FailureCase>{"file that reports no size is still sent",
                           {{"/dev/null", "/proc/self/status"},
                            "lumtool upload: /dev/null is not a serial port (Error 25 "
                            "Inappropriate ioctl for device in function: SetCommTimeouts)",
                            1}},
        Named<FailureCase>{"file too large",
                           {{"/dev/null", "DIR/big.dat"},
                            "lumtool upload: DIR/big.dat: more than the 540672 bytes the sign "
                            "takes",
                            1}},
        Named<FailureCase>{"no such file",
                           {{"/dev/null", "DIR/none"},
                            "lumtool upload: DIR/none: cannot read: No such file or directory",
                            2}},
        Named<FailureCase>{
            "a folder",
            {{"/dev/null", "DIR"}, "lumtool upload: DIR: cannot read: Is a directory", 2}}),
    lum::test::caseName);

// The next line of `child`'s output that holds `text`, or "" when the output
// ends first.
std::string ReadLineWith(Child& child, const std::string& text) {
    // Lines passed over are gone, so calls have to follow the order in which the child prints.
    std::string l = child.ReadLine();
    while (!l.empty() && l.find(text) == std::string::npos)
        l = child.ReadLine();
    return l;
}

// A virtual sign in a folder of its own, with the device end of its line
// held open by the test too, so that the test can hold the line and look at
// its flags.
class SignLine : public testing::Test {
protected:
    // Stops after `count` transfers; 0: runs until the test ends.
    void StartSign(int count) {
        std::vector<std::string> args{LUMTOOL_PATH, "sign", "--dir", dir.path().string()};
        if (count > 0)
            args.insert(args.end(), {"--count", std::to_string(count)});
        sign = std::make_unique<Child>(args);
        // The sign names the pseudo-terminal that an uploader is to open.
        device = sign->ReadLine();
        ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "device line: " << device;
        // Opened before any uploader runs, because an uploader takes the port for itself and later
        // opens can then be refused. O_NOCTTY keeps the device from becoming the controlling
        // terminal of the test.
        line = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(line, 0);
    }
    ~SignLine() override {
        if (line >= 0)
            close(line);
    }

    fs::path WriteProgram(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        lum::test::writeFile(dir.path() / name, std::string(bytes.begin(), bytes.end()));
        return dir.path() / name;
    }
    // A program far too long to finish while the test watches.
    fs::path LongProgram() {
        // Exactly the largest size the sign takes, so the uploader does not refuse it at the
        // start.
        return WriteProgram("long.dat", std::vector<std::uint8_t>(540672, 0x20));
    }
    bool Exclusive() const {
        // The exclusive flag belongs to the terminal and not to one descriptor, so the test's own
        // descriptor shows what the uploader has set. A failed ioctl also counts as not exclusive.
        int on = 0;
        return ioctl(line, TIOCGEXCL, &on) == 0 && on != 0;
    }
    std::vector<std::uint8_t> Stored(const std::string& name) const {
        const std::string bytes = lum::test::readFile(dir.path() / name);
        return {bytes.begin(), bytes.end()};
    }

    // Declared before sign and so destroyed after it: the process is killed before its folder is
    // removed.
    lum::test::TempDir dir;
    std::unique_ptr<Child> sign;
    std::string device;
    int line = -1;
};

TEST_F(SignLine, HeldLineShowsTheStallAndEndsTheUploadWithAWarning) {
    // The hold is a pause to the sign: it must not end then.
    StartSign(0);
    Child upload({LUMTOOL_PATH, "upload", "--port", device, LongProgram().string()}, true);
    // The first progress line: a tenth of the way.
    ASSERT_NE(upload.ReadLine().find(" bytes sent"), std::string::npos);
    // Suspends output on the terminal itself, which the uploader shares, so its writes stop
    // getting through although it was not touched.
    ASSERT_EQ(tcflow(line, TCOOFF), 0);
    const std::string stalled = ReadLineWith(upload, "the line takes no bytes");
    // The uploader's write time-out runs in its own process, on the real
    // clock; its progress says when the first write has run out.
    const std::string timedOut = ReadLineWith(upload, "writes timed out)");
    // Lets the line run again, so that the uploader can go on to its end and print its last line.
    ASSERT_EQ(tcflow(line, TCOON), 0) << std::strerror(errno);
    EXPECT_NE(stalled.find("the line takes no bytes"), std::string::npos) << stalled;
    // The progress line must go on naming the stall and add the time-outs in brackets, not replace
    // one with the other.
    EXPECT_NE(timedOut.find("the line takes no bytes ("), std::string::npos) << timedOut;
    std::string last;
    for (std::string l = upload.ReadLine(); !l.empty(); l = upload.ReadLine())
        last = l;
    EXPECT_NE(last.find("writes timed out, so the sign may hold a damaged program"),
              std::string::npos)
        << last;
    // The line recovered, but bytes may have been lost on the way, so the upload still counts as
    // failed.
    EXPECT_EQ(upload.Wait(), 1);
}

TEST_F(SignLine, StoppedUploaderClosesThePortAndACutProgramKeepsTheLastOne) {
    // The cut transfer counts as well as the complete one, so the sign stops by itself after both.
    StartSign(2);
    const auto program = lum::test::SampleProgram();
    Child first(
        {LUMTOOL_PATH, "upload", "--port", device, WriteProgram("p.dat", program).string()});
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_NE(sign->ReadLine().find("stored in"), std::string::npos);

    Child second({LUMTOOL_PATH, "upload", "--port", device, LongProgram().string()}, true);
    ASSERT_NE(second.ReadLine().find(" bytes sent"), std::string::npos);
    second.Signal(SIGTERM);
    // Only the front is compared, since how much was sent before the signal differs from run to
    // run.
    EXPECT_EQ(second.ReadLine().rfind("lumtool upload: cancelled after ", 0), 0u);
    EXPECT_EQ(second.Wait(), 1);
    // Closed cleanly: nobody is kept out of the port.
    EXPECT_FALSE(Exclusive());
    const std::string cut = sign->ReadLine();
    EXPECT_NE(cut.find("incomplete"), std::string::npos) << cut;
    EXPECT_NE(cut.find("cmpres8.partial.dat"), std::string::npos) << cut;
    // The cut program went into a file of its own, so the one stored by the first upload is
    // unchanged.
    EXPECT_EQ(Stored("cmpres8.dat"), program);
    EXPECT_GT(Stored("cmpres8.partial.dat").size(), 0u);
    EXPECT_EQ(sign->Wait(), 0);
}

TEST_F(SignLine, KilledUploaderLeavesThePortUsable) {
    StartSign(2);
    Child killed({LUMTOOL_PATH, "upload", "--port", device, LongProgram().string()}, true);
    ASSERT_NE(killed.ReadLine().find(" bytes sent"), std::string::npos);
    // SIGKILL cannot be caught, so the uploader gets no chance to release the port, unlike with
    // SIGTERM above.
    killed.Signal(SIGKILL);
    killed.Wait();
    // The flag outlives the process, as the terminal is still open here and in the sign. It has to
    // be gone by the time the sign reports the incomplete transfer, and the next upload depends on
    // that.
    EXPECT_TRUE(Exclusive());
    EXPECT_NE(sign->ReadLine().find("incomplete"), std::string::npos);
    EXPECT_FALSE(Exclusive());
    const auto program = lum::test::SampleProgram();
    Child next({LUMTOOL_PATH, "upload", "--port", device, WriteProgram("p.dat", program).string()});
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_NE(sign->ReadLine().find("stored in"), std::string::npos);
    EXPECT_EQ(Stored("cmpres8.dat"), program);
}

struct WrongAddressCase {
    std::vector<std::string> args; // after lumtool
    std::string message;           // the first line on stderr
};

class MalformedNetworkAddress : public testing::TestWithParam<Named<WrongAddressCase>> {};

// A wrong call ends with exit code 2, where a failed transfer gives 1. Only the first line is
// compared; more may follow it.
TEST_P(MalformedNetworkAddress, IsAWrongCall) {
    const WrongAddressCase& c = GetParam().value;
    std::vector<std::string> args{LUMTOOL_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Child child(args, true);
    EXPECT_EQ(child.ReadLine(), c.message);
    EXPECT_EQ(child.Wait(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Address, MalformedNetworkAddress,
    testing::Values(
        Named<WrongAddressCase>{"upload to a port without its number",
                                {{"upload", "--port", "socket://sign-hall", kSmall},
                                 "lumtool upload: socket://sign-hall is no network port address "
                                 "(the port number is missing: HOST:PORT)"}},
        Named<WrongAddressCase>{"a sign listening without a port number",
                                {{"sign", "--listen", "sign-hall"},
                                 "lumtool sign: sign-hall is no network port address (the port "
                                 "number is missing: HOST:PORT)"}}),
    lum::test::caseName);

TEST(EndToEnd, SignRefusesAFolderItCannotStoreIn) {
    Child sign({LUMTOOL_PATH, "sign", "--dir", "/proc"}, true);
    // Even root cannot create files in /proc, so this holds for whichever user runs the test. The
    // system's own reason follows the text compared here.
    EXPECT_EQ(sign.ReadLine().rfind("lumtool sign: /proc: cannot store programs there: ", 0), 0u);
    EXPECT_EQ(sign.Wait(), 2);
}

} // namespace

namespace {

TEST(SeveralSigns, ADeadSignHoldsUpNoneOfTheOthers) {
    // Slow enough that the transfer is under way when a sign dies.
    setenv("LUMCRAFT8_NET_PACE", "48000", 1);
    lum::test::TempDir dir;
    const auto program = lum::test::SampleProgram();
    const fs::path sent = dir.path() / "cmpres8.dat";
    lum::test::writeFile(sent, std::string(program.begin(), program.end()));
    const std::vector<std::vector<std::string>> kinds{
        {"--listen", "127.0.0.1:0"}, {"--listen", "127.0.0.1:0", "--rfc2217"}, {}};
    std::vector<std::unique_ptr<Child>> signs;
    std::vector<std::string> ports;
    std::vector<std::string> upload{LUMTOOL_PATH, "upload"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Each sign stores under the same file name, so each needs its own folder for the results
        // to be told apart.
        const fs::path folder = dir.path() / ("sign" + std::to_string(i));
        fs::create_directories(folder);
        std::vector<std::string> args{LUMTOOL_PATH,    "sign",    "--dir",
                                      folder.string(), "--count", "1"};
        args.insert(args.end(), kinds[i].begin(), kinds[i].end());
        signs.push_back(std::make_unique<Child>(args));
        ports.push_back(signs.back()->ReadLine());
        // The option is repeated for each sign, which makes one upload serve all three at once.
        upload.insert(upload.end(), {"--port", ports.back()});
    }
    upload.push_back(sent.string());
    Child uploader(upload, true);
    // The first progress line: the transfers are under way.
    ASSERT_NE(uploader.ReadLine().find(" bytes sent"), std::string::npos);
    signs[0]->Signal(SIGKILL);
    std::string last;
    for (std::string l = uploader.ReadLine(); !l.empty(); l = uploader.ReadLine())
        last = l;
    const std::string where = ports[0].substr(std::string("socket://").size());
    // How far it came follows when the sign died after its first byte.
    const std::string summary = "lumtool upload: 2 of 3 signs received the program; " + ports[0] +
                                ": connection to " + where + " dropped";
    EXPECT_EQ(last.rfind(summary, 0), 0u) << last;
    // One lost sign makes the whole upload fail, even though the other two have the program.
    EXPECT_EQ(uploader.Wait(), 1);
    // Starts at 1 because sign 0 was killed. The others were given a count of 1, so they exit by
    // themselves once they have the program.
    for (std::size_t i = 1; i < signs.size(); ++i) {
        EXPECT_EQ(signs[i]->Wait(), 0);
        const std::string stored =
            lum::test::readFile(dir.path() / ("sign" + std::to_string(i)) / "cmpres8.dat");
        EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), program) << ports[i];
    }
}

TEST(SeveralSigns, CtrlCStopsEveryTransfer) {
    setenv("LUMCRAFT8_NET_PACE", "48000", 1);
    lum::test::TempDir dir;
    const fs::path sent = dir.path() / "long.dat";
    lum::test::writeFile(sent, std::string(20000, ' '));
    std::vector<std::unique_ptr<Child>> signs;
    std::vector<std::string> upload{LUMTOOL_PATH, "upload"};
    for (int i = 0; i < 2; ++i) {
        signs.push_back(std::make_unique<Child>(std::vector<std::string>{
            LUMTOOL_PATH, "sign", "--dir", dir.path().string(), "--listen", "127.0.0.1:0"}));
        upload.insert(upload.end(), {"--port", signs.back()->ReadLine()});
    }
    upload.push_back(sent.string());
    Child uploader(upload, true);
    ASSERT_NE(uploader.ReadLine().find(" bytes sent"), std::string::npos);
    // What Ctrl-C sends. It goes to the uploader alone, so the signs keep running until their
    // Child objects are destroyed.
    uploader.Signal(SIGINT);
    std::string last;
    for (std::string l = uploader.ReadLine(); !l.empty(); l = uploader.ReadLine())
        last = l;
    EXPECT_EQ(last.rfind("lumtool upload: 0 of 2 signs received the program; ", 0), 0u) << last;
    // One semicolon follows the summary and one parts the two signs, so both signs have an entry
    // of their own.
    EXPECT_EQ(std::count(last.begin(), last.end(), ';'), 2) << last;
    EXPECT_NE(last.find(": stopped after "), std::string::npos) << last;
    EXPECT_EQ(uploader.Wait(), 1);
}

TEST(NetworkSign, WarnsAboutSettingsOtherThanTheLinks) {
    lum::test::TempDir dir;
    Child sign({LUMTOOL_PATH, "sign", "--dir", dir.path().string(), "--listen", "127.0.0.1:0",
                "--rfc2217"},
               true);
    const std::string port = sign.ReadLine();
    ASSERT_EQ(port.rfind("rfc2217://127.0.0.1:", 0), 0u) << port;
    // This line comes on stderr, which is why the sign was started with it; signs read without
    // stderr go straight from the port line to the transfers.
    ASSERT_NE(sign.ReadLine().find("listening on"), std::string::npos);
    lum::serial::TComm comm;
    // Starts from the present options so that only the resolver changes.
    lum::serial::NetOptions options = comm.GetNetOptions();
    options.resolve = lum::test::LoopbackResolver{};
    comm.SetNetOptions(options);
    comm.SetDeviceName(port);
    // Set before Open, and unlike the sign's 4800 baud, so that the sign has something to warn
    // about. This client runs inside the test and not through lumtool, because the uploader
    // chooses its settings itself.
    comm.SetBaudrate(lum::serial::TBaudrate::br9600);
    comm.SetStopbits(lum::serial::TStopbits::sb10);
    comm.SetFlowControl(lum::serial::TFlowControl::fcNone);
    comm.Open();
    const std::string warning = sign.ReadLine();
    EXPECT_NE(warning.find(" asks for 9600 baud, 8 data bits, no parity, 1 stop bit, no "
                           "handshake; the sign's line runs 4800 baud"),
              std::string::npos)
        << warning;
    comm.Close();
}

TEST(NetworkSign, DropsAClientThatSendsMoreThanAnyTransferHolds) {
    lum::test::TempDir dir;
    Child sign({LUMTOOL_PATH, "sign", "--dir", dir.path().string(), "--listen", "127.0.0.1:0"},
               true);
    const std::string port = sign.ReadLine();
    ASSERT_NE(sign.ReadLine().find("listening on"), std::string::npos);
    const auto colon = port.rfind(':');
    const int client = lum::test::ConnectWithoutWaiting(
        static_cast<std::uint16_t>(std::stoi(port.substr(colon + 1))));
    // The connection is still being made when the call returns; the socket becomes writable once
    // that is settled.
    pollfd p{client, POLLOUT, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    const std::string garbage(64 * 1024, '\0');
    std::size_t sent = 0;
    // Stops when the sign drops the connection.
    while (sent < 64000000) {
        pollfd w{client, POLLOUT, 0};
        if (poll(&w, 1, 5000) != 1)
            break;
        // MSG_NOSIGNAL turns a write to a closed connection into an error. Otherwise SIGPIPE would
        // end the whole test program.
        const ssize_t n = send(client, garbage.data(), garbage.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    close(client);
    EXPECT_LT(sent, 64000000u);
    const std::string stray = sign.ReadLine();
    EXPECT_EQ(stray.rfind("ignored ", 0), 0u) << stray;
    const std::string dropped = sign.ReadLine();
    EXPECT_NE(dropped.find(" sent more than any transfer holds: dropped"), std::string::npos)
        << dropped;
}

// The port number of a sign's address ("socket://127.0.0.1:4001").
std::uint16_t PortOf(const std::string& address) {
    // Cuts at the last colon, so the one after the scheme does no harm.
    return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

// A raw connection to the sign at `address` once it is made.
int ConnectTo(const std::string& address) {
    const int fd = lum::test::ConnectWithoutWaiting(PortOf(address));
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, 5000);
    return fd;
}

// send may take only a part, so the rest is offered again. It returns quietly when the connection
// ends or takes nothing for 5 seconds; tests learn the outcome from the sign's output.
void SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 5000) != 1)
            return;
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

TEST(NetworkSign, ASocketAddressOfItsTelnetPortIsRefusedAndNamesTheRightOne) {
    setenv("LUMCRAFT8_NET_PACE", kFastPace, 1);
    lum::test::TempDir dir;
    const auto program = lum::test::SampleProgram();
    const fs::path sent = dir.path() / "cmpres8.dat";
    lum::test::writeFile(sent, std::string(program.begin(), program.end()));
    fs::create_directories(dir.path() / "sign");
    // With a count of 1, the refused uploader must not use up the sign's one transfer, or the
    // right one below would find no sign.
    Child sign({LUMTOOL_PATH, "sign", "--dir", (dir.path() / "sign").string(), "--count", "1",
                "--listen", "127.0.0.1:0", "--rfc2217"});
    const std::string rfc2217 = sign.ReadLine();
    ASSERT_EQ(rfc2217.rfind("rfc2217://", 0), 0u) << rfc2217;
    const std::string where = rfc2217.substr(std::string("rfc2217://").size());

    // The same host and port under the wrong scheme, so the uploader can only find out from what
    // the sign sends.
    Child wrong({LUMTOOL_PATH, "upload", "--port", "socket://" + where, sent.string()}, true);
    std::string last;
    for (std::string l = wrong.ReadLine(); !l.empty(); l = wrong.ReadLine())
        last = l;
    EXPECT_EQ(last, "lumtool upload: " + where +
                        " speaks Telnet (an RFC 2217 port), which would swallow every 0xFF byte: "
                        "use rfc2217://" +
                        where + " as the port address");
    EXPECT_EQ(wrong.Wait(), 1);

    // The address it names works, and the sign got nothing before.
    Child right({LUMTOOL_PATH, "upload", "--port", rfc2217, sent.string()});
    EXPECT_EQ(right.Wait(), 0);
    EXPECT_EQ(sign.ReadLine().find("program: 1921 x 0x41, "), 0u);
    EXPECT_EQ(sign.Wait(), 0);
}

TEST(NetworkSign, TurnsAwayASecondClientAtOnce) {
    setenv("LUMCRAFT8_NET_PACE", kFastPace, 1);
    lum::test::TempDir dir;
    const auto program = lum::test::SampleProgram();
    const fs::path sent = dir.path() / "cmpres8.dat";
    lum::test::writeFile(sent, std::string(program.begin(), program.end()));
    Child sign({LUMTOOL_PATH, "sign", "--dir", dir.path().string(), "--listen", "127.0.0.1:0"},
               true);
    const std::string port = sign.ReadLine();
    ASSERT_NE(sign.ReadLine().find("listening on"), std::string::npos);
    // The first client holds the sign and sends nothing.
    const int first = ConnectTo(port);
    Child second({LUMTOOL_PATH, "upload", "--port", port, sent.string()}, true);
    std::string last;
    for (std::string l = second.ReadLine(); !l.empty(); l = second.ReadLine())
        last = l;
    // The uploader sees only a dropped connection. The reason, that another client is being
    // served, is in the sign's own output.
    EXPECT_EQ(last, "lumtool upload: connection to " +
                        port.substr(std::string("socket://").size()) + " dropped");
    EXPECT_EQ(second.Wait(), 1);
    const std::string turnedAway = sign.ReadLine();
    EXPECT_NE(turnedAway.find(" turned away: "), std::string::npos) << turnedAway;
    EXPECT_NE(turnedAway.find(" is being served"), std::string::npos) << turnedAway;
    close(first);
}

// Runs `step` in a child process as the user nobody.
void AsNobody(const std::function<void()>& step) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(1);
        step();
        // _exit leaves out the exit handlers and buffered output that the child copied from the
        // test. Results of `step` do not come back, so callers must check its effects.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST(NetworkSign, NeverWritesThroughALinkAnotherUserPlantedInItsFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the sign runs as root on a folder open to all, where the "
                        "user nobody plants the links";
    lum::test::TempDir dir;
    // Lets the user nobody pass through to the folder inside it.
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path shared = dir.path() / "shared";
    const fs::path victim = dir.path() / "victim";
    fs::create_directory(shared);
    // Open to all with the sticky bit, as /tmp is: anyone may add entries, but not remove those of
    // others.
    fs::permissions(shared, fs::perms(01777));
    fs::create_directory(victim);
    lum::test::writeFile(victim / "precious.txt", "precious");
    AsNobody([&] {
        [[maybe_unused]] const int a =
            symlink((victim / "precious.txt").c_str(), (shared / "cmpres8.dat").c_str());
        // This link points to a file that does not exist. Writing through it would create the
        // file, which the last checks look for.
        [[maybe_unused]] const int b =
            symlink((victim / "partial.txt").c_str(), (shared / "cmpres8.partial.dat").c_str());
    });
    // The links were made in another process, so only looking at the folder shows whether that
    // worked.
    ASSERT_TRUE(fs::is_symlink(shared / "cmpres8.dat"));
    ASSERT_TRUE(fs::is_symlink(shared / "cmpres8.partial.dat"));

    Child sign({LUMTOOL_PATH, "sign", "--dir", shared.string(), "--count", "2", "--listen",
                "127.0.0.1:0"});
    const std::string port = sign.ReadLine();
    auto transfer = lum::test::SampleProgram();
    // A raw socket sends just what it is given, so the run of command bytes in front of the
    // program is added by hand.
    transfer.insert(transfer.begin(), lum::link::kPreambleLength, lum::link::kProgramCommand);
    const int whole = ConnectTo(port);
    SendAll(whole, transfer);
    const std::string stored = sign.ReadLine();
    close(whole);
    EXPECT_NE(
        stored.find(", not stored: " + (shared / "cmpres8.dat").string() + ": is a symbolic link"),
        std::string::npos)
        << stored;
    const int cut = ConnectTo(port);
    // The whole preamble but only 20 bytes of the program, then a close: the sign takes it for a
    // cut transfer and turns to the partial file's name.
    SendAll(cut, std::vector<std::uint8_t>(transfer.begin(),
                                           transfer.begin() + lum::link::kPreambleLength + 20));
    close(cut);
    const std::string partial = sign.ReadLine();
    EXPECT_NE(partial.find("incomplete"), std::string::npos) << partial;
    EXPECT_NE(partial.find("not stored: " + (shared / "cmpres8.partial.dat").string()),
              std::string::npos)
        << partial;
    // Transfers that could not be stored still count towards the two, and the sign ends normally.
    EXPECT_EQ(sign.Wait(), 0);

    // The first link's target keeps its contents, the second's was not created, and the link
    // itself was not replaced by a file.
    EXPECT_EQ(lum::test::readFile(victim / "precious.txt"), "precious");
    EXPECT_FALSE(fs::exists(victim / "partial.txt"));
    EXPECT_TRUE(fs::is_symlink(shared / "cmpres8.dat"));
}

} // namespace
