/*
 * Tests `lumtool schedule run` against a virtual sign, both running as background processes that
 * write their output to files. SetUp starts the sign, takes the port from the first line it prints
 * and writes it into schedule.toml, so the sign must be up before a service starts. The tests
 * start the service at a chosen --now and poll its stderr, and where needed the sign's output and
 * folder, until the awaited state shows. Two tests replace the schedule with a broken one and run
 * the tool to its end instead.
 */
#include "tests/lumtool/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lum::test {
namespace {

namespace fs = std::filesystem;

// A lumtool process in the background, its output in files, ended by
// SIGTERM when the test is done with it.
class Background {
public:
    // Members are initialised in the order they are declared, out_ before err_. The counter is
    // raised for out_ and only read for err_, so the first process gets out-1 and err-1.
    Background(const fs::path& folder, const std::vector<std::string>& args)
        : out_(folder / ("out-" + std::to_string(++started_))),
          err_(folder / ("err-" + std::to_string(started_))) {
        pid_ = fork();
        // The child leaves through _exit, so it neither flushes the test's buffered output a
        // second time nor runs its exit handlers. A failed chdir or execv shows up as exit code
        // 127 in Stop.
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Descriptors 1 and 2 stay open across execv, so the tool's output goes to the two
            // files.
            dup2(out, 1);
            dup2(err, 2);
            // Set in the child only; the test process keeps its own environment. Commands that
            // must see the same data get the variable through runLumtool's `before`.
            setenv("LUMCRAFT8_DATA_DIR", folder.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(LUMTOOL_PATH)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(LUMTOOL_PATH, argv.data());
            _exit(127);
        }
    }
    ~Background() { Stop(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // The exit code after SIGTERM, -1 when it did not exit normally.
    int Stop() {
        // Only the first call signals and waits; later ones, the destructor's included, return the
        // stored code. The check also keeps out a pid of -1 from a failed fork, since kill(-1)
        // would signal every process the user may reach.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exitCode_;
    }
    std::string Out() const { return readFile(out_); }
    std::string Err() const { return readFile(err_); }

private:
    static inline int started_ = 0; // each process its own files
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// Counts overlapping matches too, as the search goes on one character after each: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The example's documents, a virtual sign on a pseudo-terminal, and a
// schedule that changes its program at 08:00 on a Monday.
class ScheduleService : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"morning.abc", "default.abc", "fields.json"})
            fs::copy_file(fs::path(LUM_EXAMPLES_DIR) / "schedule" / name, dir.path() / name);
        fs::create_directory(dir.path() / "sign");
        sign = std::make_unique<Background>(dir.path(),
                                            std::vector<std::string>{"sign", "--dir", "sign"});
        // Waits for the line break, not just for some output, so that the port is not read
        // half-written.
        ASSERT_TRUE(WaitUntil([&] { return sign->Out().find('\n') != std::string::npos; }, [] {}));
        const std::string port = sign->Out().substr(0, sign->Out().find('\n'));
        // morning.abc has the hours from 08:00 to 12:00, and default.abc has no hours, so it fills
        // the rest of the day.
        writeFile(dir.path() / "schedule.toml", "[signs.hall]\nport = \"" + port +
                                                    "\"\n[data]\nfile = \"fields.json\"\n"
                                                    "[[show]]\ndocument = \"morning.abc\"\n"
                                                    "signs = [\"hall\"]\nfrom = \"08:00\"\n"
                                                    "to = \"12:00\"\n[[show]]\n"
                                                    "document = \"default.abc\"\n"
                                                    "signs = [\"hall\"]\n");
        // Leaves in the test folder the cmpres8.dat that the sign's copy is later compared with.
        ASSERT_EQ(
            runLumtool("compile morning.abc --data fields.json --out-dir .", dir.path()).exitCode,
            0);
    }
    // Returns as soon as the process is forked, so callers have to wait for a sign of progress in
    // its output.
    std::unique_ptr<Background> Service(const std::string& now) {
        return std::make_unique<Background>(
            dir.path(), std::vector<std::string>{"schedule", "run", "schedule.toml", "--now", now});
    }

    TempDir dir;
    // Declared after dir and so destroyed before it: the sign's process has ended by the time its
    // folder's object goes.
    std::unique_ptr<Background> sign;
};

TEST_F(ScheduleService, TheSignReceivesTheProgramAtTheScheduledMoment) {
    // Two seconds before the change: the sign gets default.abc first and morning.abc at 08:00,
    // which makes the two "program:" lines awaited below.
    const auto service = Service("2027-01-04T07:59:58");
    const std::string expected = readFile(dir.path() / "cmpres8.dat");
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The sign stores the program before the service hears the
            // transfer's end.
            return Count(sign->Out(), "program:") == 2 &&
                   readFile(dir.path() / "sign" / "cmpres8.dat") == expected &&
                   service->Err().find("hall: received morning.abc") != std::string::npos;
        },
        [] {}))
        << service->Err() << sign->Out();

    // Asks while the service is still running, from the same data folder.
    const ToolRun status = runLumtool("schedule status", dir.path(),
                                      "LUMCRAFT8_DATA_DIR='" + dir.path().string() + "'");
    EXPECT_EQ(status.exitCode, 0) << status.err;
    // The last digit is left open, so a start up to nine seconds after 08:00 passes.
    EXPECT_NE(status.out.find("hall: morning.abc since 2027-01-04T08:00:0"), std::string::npos)
        << status.out;
    EXPECT_EQ(service->Stop(), 0);
    EXPECT_NE(service->Err().find("lumtool schedule: stopped"), std::string::npos);
}

TEST_F(ScheduleService, ARestartSendsNoProgramTheSignHolds) {
    auto service = Service("2027-01-04T09:00:00");
    ASSERT_TRUE(WaitUntil([&] { return Count(service->Err(), "clock set") == 1; }, [] {}))
        << service->Err();
    ASSERT_EQ(service->Stop(), 0);
    EXPECT_EQ(Count(service->Err(), "received morning.abc"), 1u) << service->Err();

    // The new process writes to files with new numbers, so the counts start from zero again. 09:30
    // lies in the same entry as 09:00, so the sign already holds the right program.
    service = Service("2027-01-04T09:30:00");
    ASSERT_TRUE(WaitUntil([&] { return Count(service->Err(), "clock set") == 1; }, [] {}))
        << service->Err();
    EXPECT_EQ(service->Stop(), 0);
    EXPECT_EQ(service->Err().find("sending"), std::string::npos) << service->Err();
}

// A port on 127.0.0.1 that refuses connections: one the system gave out
// and took back.
std::uint16_t RefusingPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `a` is 0, which lets the system choose a free one; getsockname then reads it.
    // The socket never listens, and it is closed before the number is used.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    close(fd);
    return ntohs(a.sin_port);
}

TEST_F(ScheduleService, ASignThatRefusesIsToldAndTriedAgainLaterWhileTheOtherReceives) {
    const std::string schedule = readFile(dir.path() / "schedule.toml");
    // Puts the unreachable sign in front of SetUp's schedule and its entry at the end, so the
    // working sign's port and entries stay as they were.
    writeFile(dir.path() / "schedule.toml",
              "[signs.gone]\nport = \"socket://127.0.0.1:" + std::to_string(RefusingPort()) +
                  "\"\n" + schedule + "[[show]]\ndocument = \"default.abc\"\nsigns = [\"gone\"]\n");
    const auto service = Service("2027-01-04T09:00:00");
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Both lines are awaited together because either sign may be done first.
            return service->Err().find("hall: received morning.abc") != std::string::npos &&
                   service->Err().find("gone: failed: ") != std::string::npos;
        },
        [] {}))
        << service->Err();
    EXPECT_NE(service->Err().find("refused"), std::string::npos) << service->Err();
    EXPECT_NE(service->Err().find("; next attempt in 30 s"), std::string::npos) << service->Err();
}

TEST_F(ScheduleService, ABrokenScheduleAtStartIsAFailure) {
    writeFile(dir.path() / "schedule.toml", "[signs.hall\n");
    const ToolRun r = runLumtool("schedule run schedule.toml", dir.path(),
                                 "LUMCRAFT8_DATA_DIR='" + dir.path().string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("schedule.toml:1"), std::string::npos) << r.err;
}

TEST_F(ScheduleService, AnHttpAddressWithoutPortIsAWrongCall) {
    // The schedule is broken here too, which would give exit code 1. Expecting 2 shows that the
    // address is judged before the schedule.
    writeFile(dir.path() / "schedule.toml", "[signs.hall\n");
    const ToolRun r = runLumtool("schedule run schedule.toml --http 127.0.0.1", dir.path(),
                                 "LUMCRAFT8_DATA_DIR='" + dir.path().string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--http: 127.0.0.1 is no network port address"), std::string::npos)
        << r.err;
}

} // namespace
} // namespace lum::test
