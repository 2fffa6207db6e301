/*
 * Tests how emulator processes find each other through a socket in the runtime folder. The fixture
 * points XDG_RUNTIME_DIR at a temporary folder, which both the test's own requests and the
 * emulators it starts then use. The first tests check where the socket path lies; the last runs
 * two real processes and steers the first by requests.
 */
#include "emulator/instance/instance_link.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using lum::instance::Request;
using lum::instance::sendRequest;
using lum::instance::SendResult;

// Each test gets a runtime folder of its own, shared with the emulators it
// starts, so that no emulator of the user running the tests interferes.
class InstanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ::chmod(runtime_.path().toLocal8Bit().constData(), 0700);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr)
            saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        // An empty saved value stands for a variable that was not set, so it is removed again.
        if (saved_.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }

    static void startEmulator(QProcess& p) {
        // Copies the test's current environment, including the runtime folder set in SetUp, so the
        // child looks for its socket in the same place.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(LUMSIM8_PATH, {});
    }

    // A started process may not be listening yet, so this repeats a harmless Raise every 50 ms
    // until one is answered, and gives up after about 15 seconds.
    static bool waitUntilListening() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (sendRequest(Request::Raise) == SendResult::Done)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir runtime_;
    std::string saved_;
};

TEST_F(InstanceTest, SocketLiesInThePrivateRuntimeFolder) {
    const auto path = lum::instance::socketPath();
    EXPECT_EQ(path.parent_path().string(), runtime_.path().toStdString());
    // The path depends on the caption, and the default is the emulator's own.
    EXPECT_EQ(path, lum::instance::socketPath(lum::instance::EMULATOR_CAPTION));
    EXPECT_NE(path, lum::instance::socketPath("another caption"));
    EXPECT_EQ(sendRequest(Request::Raise), SendResult::NotRunning);
}

// A runtime folder that others may enter is not used.
TEST_F(InstanceTest, SharedRuntimeFolderIsRefused) {
    ::chmod(runtime_.path().toLocal8Bit().constData(), 0755);
    // Mode 0755 lets other users enter the folder, so the socket path has to lie elsewhere.
    EXPECT_NE(lum::instance::socketPath().parent_path().string(), runtime_.path().toStdString());
}

TEST_F(InstanceTest, SecondEmulatorEndsAtOnceAndFirstClosesOnRequest) {
    // If an assertion ends the test early, the QProcess destructor kills an emulator that is still
    // running.
    QProcess first;
    startEmulator(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    // The second may start only once the first answers; otherwise it could find nobody and stay
    // running itself.
    ASSERT_TRUE(waitUntilListening());

    QProcess second;
    startEmulator(second);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The second's exit must leave the first alive.
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_EQ(sendRequest(Request::Close), SendResult::Done);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // With the first gone, a request finds no one, even though a socket was in use there before.
    EXPECT_EQ(sendRequest(Request::Raise), SendResult::NotRunning);
}

} // namespace
