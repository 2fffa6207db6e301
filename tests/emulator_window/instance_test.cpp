/*
 * Runs real emulator processes and talks to them from the test through the instance link. The
 * fixture points XDG_RUNTIME_DIR at a fresh folder, and the child processes inherit it, so both
 * sides work out the same socket path. A test starts a process, waits until it answers a Raise,
 * and only then sends Close or starts a second one; the exit is then read from QProcess.
 */
#include "emulator/instance/instance_link.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using lum::instance::Request;
using lum::instance::sendRequest;
using lum::instance::SendResult;

// Each test gets a runtime folder of its own, shared with the emulators it
// starts, so that no emulator of the user running the tests interferes.
class InstanceTest : public testing::Test {
protected:
    // Mode 0700 matters, since socketPath passes over a folder that others may enter. The variable
    // must be set before a socket path is asked for or a process started.
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ::chmod(runtime_.path().toLocal8Bit().constData(), 0700);
        // saved_ stays empty when the variable was not set, and TearDown then removes it instead
        // of restoring it.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr)
            saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (saved_.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }

    // Copies the environment at the time of the call, so the folder set by SetUp reaches the
    // child. The offscreen platform lets Qt run without a display.
    static void startEmulator(QProcess& p, const QString& program = LUMSIM8_PATH) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {});
    }

    // A started process need not be listening yet, so this polls. Raise is used because, unlike
    // Close, it leaves the emulator running.
    static bool waitUntilListening() {
        return lum::test::WaitUntil([] { return sendRequest(Request::Raise) == SendResult::Done; },
                                    [] {}, std::chrono::seconds(15));
    }

    QTemporaryDir runtime_;
    std::string saved_;
};

TEST_F(InstanceTest, SocketLiesInThePrivateRuntimeFolder) {
    const auto path = lum::instance::socketPath();
    EXPECT_EQ(path.parent_path().string(), runtime_.path().toStdString());
    EXPECT_EQ(path, lum::instance::socketPath(lum::instance::kEmulatorCaption));
    // The caption is part of what decides the path, so programs with different captions do not
    // meet on one socket.
    EXPECT_NE(path, lum::instance::socketPath("another caption"));
    EXPECT_EQ(sendRequest(Request::Raise), SendResult::NotRunning);
}

// A runtime folder that others may enter is not used.
TEST_F(InstanceTest, SharedRuntimeFolderIsRefused) {
    ::chmod(runtime_.path().toLocal8Bit().constData(), 0755);
    EXPECT_NE(lum::instance::socketPath().parent_path().string(), runtime_.path().toStdString());
}

TEST_F(InstanceTest, SecondEmulatorEndsAtOnceAndFirstClosesOnRequest) {
    QProcess first;
    startEmulator(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitUntilListening());

    QProcess second;
    startEmulator(second);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Done answers the request only; the end of the process has to be awaited separately.
    EXPECT_EQ(sendRequest(Request::Close), SendResult::Done);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(sendRequest(Request::Raise), SendResult::NotRunning);
}

// The program in the emulator's own folder is a 15-second pause and nothing
// else, so the close request arrives while the emulator waits in it.
TEST_F(InstanceTest, CloseDuringALongPauseEndsTheEmulatorPromptly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path dir = folder.path().toStdString();
    std::filesystem::copy_file(LUMSIM8_PATH, dir / "lumsim8");
    const unsigned char pause[] = {0x02, 0x01, 0x1F, 0x11, 0x03, 0x00, 0x00};
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the emulator starts.
    std::ofstream(dir / "cmpres8.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(pause), sizeof pause);

    // Declared after the folder and so destroyed before it: the process is gone when its folder is
    // removed.
    QProcess emulator;
    startEmulator(emulator, QString::fromStdString((dir / "lumsim8").string()));
    ASSERT_TRUE(emulator.waitForStarted(10000));
    ASSERT_TRUE(waitUntilListening());
    QElapsedTimer sinceClose;
    sinceClose.start();
    EXPECT_EQ(sendRequest(Request::Close), SendResult::Done);
    ASSERT_TRUE(emulator.waitForFinished(15000));
    EXPECT_LT(sinceClose.elapsed(), 10000); // the pause would hold it 15 s
    EXPECT_EQ(emulator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(emulator.exitCode(), 0);
}

// An emulator that crashed leaves its socket file behind with nobody
// listening; the next emulator must take the place over, not give way to it.
TEST_F(InstanceTest, SocketLeftByACrashDoesNotBlockTheNextStart) {
    const auto path = lum::instance::socketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes the closing zero too: with the 108 bytes of
    // sun_path on Linux, the longest path that fits has 107.
    ASSERT_LT(path.native().size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.native().size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind creates the socket file and closing the descriptor does not remove it. With no listen
    // call, a connection is refused just as after a crash.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(sendRequest(Request::Raise), SendResult::NotRunning);

    QProcess emulator;
    startEmulator(emulator);
    ASSERT_TRUE(emulator.waitForStarted(10000));
    ASSERT_TRUE(waitUntilListening());
    EXPECT_EQ(sendRequest(Request::Close), SendResult::Done);
    ASSERT_TRUE(emulator.waitForFinished(15000));
    EXPECT_EQ(emulator.exitCode(), 0);
}

} // namespace
