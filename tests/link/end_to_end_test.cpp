#include "tests/link/sample_program.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A child process whose stdout (and stderr, when asked) the test reads line
// by line.
class Child {
public:
    explicit Child(const std::vector<std::string>& args, bool withStderr = false) {
        int out[2];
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
        close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // The next line of output, or "" when none comes within a minute.
    std::string ReadLine() {
        for (;;) {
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

TEST(EndToEnd, VirtualSignStoresTheUploadedProgram) {
    const fs::path dir = fs::temp_directory_path() / ("lum_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sign");
    const auto program = lum::test::SampleProgram();
    const fs::path sent = dir / "cmpres8.dat";
    std::ofstream(sent, std::ios::binary)
        .write(reinterpret_cast<const char*>(program.data()),
               static_cast<std::streamsize>(program.size()));

    Child sign({LUMTOOL_PATH, "sign", "--dir", (dir / "sign").string(), "--count", "2"});
    const std::string device = sign.ReadLine();
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "device line: " << device;

    Child upload({LUMTOOL_PATH, "upload", "--port", device, sent.string()});
    EXPECT_EQ(upload.Wait(), 0);
    const std::string programLine = sign.ReadLine();
    EXPECT_EQ(programLine, "program: 1921 x 0x41, " + std::to_string(program.size()) +
                               " bytes, stored in " + (dir / "sign" / "cmpres8.dat").string());

    Child clock(
        {LUMTOOL_PATH, "clock", "--port", device, "--date", "2011-11-16", "--time", "14:05:09"});
    EXPECT_EQ(clock.Wait(), 0);
    EXPECT_EQ(sign.ReadLine(), "clock: 1921 x 0x64, 2011-11-16 14:05:09 (0B 0B 10 0E 05 09)");
    EXPECT_EQ(sign.Wait(), 0);

    std::ifstream in(dir / "sign" / "cmpres8.dat", std::ios::binary);
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(stored, program);
    fs::remove_all(dir);
}

TEST(EndToEnd, UploadFailuresExitWithOneLine) {
    const fs::path dir = fs::temp_directory_path() / ("lum_e2e_fail_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path big = dir / "big.dat";
    std::ofstream(big).close();
    fs::resize_file(big, 540673);
    const fs::path small = dir / "small.dat";
    std::ofstream(small) << "\x02\x01\x03\x00\x00";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string message; // the one line on stderr
    };
    const Row rows[] = {
        {"no such port",
         {LUMTOOL_PATH, "upload", "--port", "/dev/lum-no-such-port", small.string()},
         "lumtool upload: /dev/lum-no-such-port: Error 2 No such file or directory in function: "
         "CreateFile"},
        {"not a serial port",
         {LUMTOOL_PATH, "upload", "--port", "/dev/null", small.string()},
         "lumtool upload: /dev/null: Error 25 Inappropriate ioctl for device in function: "
         "SetCommTimeouts"},
        {"file too large",
         {LUMTOOL_PATH, "upload", "--port", "/dev/null", big.string()},
         "lumtool upload: " + big.string() + ": 540673 bytes, more than the 540672 the sign takes"},
        {"no such file",
         {LUMTOOL_PATH, "upload", "--port", "/dev/null", (dir / "none").string()},
         "lumtool upload: " + (dir / "none").string() + ": cannot open: No such file or directory"},
        {"a folder",
         {LUMTOOL_PATH, "upload", "--port", "/dev/null", dir.string()},
         "lumtool upload: " + dir.string() + ": cannot read: Is a directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Child c(r.args, true);
        EXPECT_EQ(c.ReadLine(), r.message);
        EXPECT_EQ(c.ReadLine(), "") << "more than one line";
        EXPECT_EQ(c.Wait(), 1);
    }
    fs::remove_all(dir);
}

} // namespace
