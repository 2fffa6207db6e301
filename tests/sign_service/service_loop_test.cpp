/*
 * Runs a SignService in RunService on a thread of its own and checks that signals and file changes
 * lead to new programs on a fake link. What is to be shown is set in `file.current`; the text in
 * schedule.toml is a mere token such as "first". So a test changes `file.current` and then gives
 * the loop a reason to load it. Each test first waits for program "a", so that a later arrival
 * answers the change and not the start.
 */
#include "service/runner/service_loop.h"
#include "tests/sign_service/fake_sign_link.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace lum::service {
namespace {

using test::TempDir;
using test::writeFile;

// The text goes into the JSON unescaped, so it must hold no quote or backslash.
std::string TextDocument(const std::string& text) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )"
           R"({"type": "text", "text": ")" +
           text + R"("}]}]})";
}

std::string FieldDocument(const std::string& field) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )"
           R"({"type": "field", "name": ")" +
           field + R"(", "style": 0}]}]})";
}

// The loop's own events, in one process: the waiter blocks the signals in
// this thread before the loop's thread starts, so that the process's
// signals reach only its signalfd.
class ServiceLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduleFile = dir.path() / "schedule.toml";
        writeFile(scheduleFile, "first");
        // Each document shows its own letter, so that the compiled programs differ and can be told
        // apart.
        for (const char* name : {"a", "b", "c"})
            writeFile(dir.path() / (std::string(name) + ".abc"), TextDocument(name));
        file.current.signs = {{"hall", "port-hall"}};
        // An entry must be in place before Start, as the tests wait for "a" without any further
        // event.
        Play("a");
        state =
            std::make_unique<StateStore>(dir.path() / "state.sqlite", StateStore::Access::Writer);
        ServiceSetup setup;
        setup.scheduleFile = scheduleFile;
        setup.load = file.Loader();
        setup.state = state.get();
        setup.clock = &clock;
        setup.link = signs.Link();
        setup.log = &log;
        setup.wake = [this] { waiter.Wake(); };
        service = std::make_unique<SignService>(setup);
        ASSERT_TRUE(service->Start());
        loop = std::thread([this] { RunService(*service, waiter, clock, scheduleFile); });
    }
    void TearDown() override {
        // Not joinable when Start failed or the test has joined the loop itself; no signal is sent
        // then, as no loop is left to take it.
        if (loop.joinable()) {
            kill(getpid(), SIGTERM);
            loop.join();
        }
        // The loop's thread has ended: its log may be read.
        if (HasFailure())
            std::cerr << log.str();
    }
    // Changes memory only, under the lock because the loop's thread may be loading; a signal or a
    // file change must follow.
    void Play(const std::string& name) {
        std::lock_guard lock(file.mutex);
        file.current.entries = {{"hall", dir.path() / (name + ".abc")}};
    }
    bool Receives(const std::string& name) { return ReceivesWith(name, "{}"); }
    // Compiles the expected program from the same document and compares bytes. The values go
    // through expected.json, which no setting of the service names.
    bool ReceivesWith(const std::string& name, const std::string& values) {
        writeFile(dir.path() / "expected.json", values);
        const auto expected =
            CompileDocument(dir.path() / (name + ".abc"),
                            document::loadFieldValues(dir.path() / "expected.json"), {})
                .program;
        return test::WaitUntil(
            [&] {
                // One list per poll, for both the empty check and the look at the last program;
                // earlier ones do not count.
                const auto p = signs.Programs();
                return !p.empty() && p.back().program == expected;
            },
            [] {});
    }

    // Destroyed from the bottom up: the service goes before the state, log, signs and clock it was
    // given.
    TempDir dir;
    std::filesystem::path scheduleFile;
    test::ScheduleFile file;
    SimulatedClock clock{TimeOfLocal({2027, 1, 4, 8, 0, 0})};
    test::FakeSignLink signs{clock};
    std::ostringstream log;
    ServiceWaiter waiter;
    std::unique_ptr<StateStore> state;
    std::unique_ptr<SignService> service;
    std::thread loop;
};

TEST_F(ServiceLoopTest, HangUpReadsTheScheduleAgain) {
    ASSERT_TRUE(Receives("a"));
    Play("b");
    kill(getpid(), SIGHUP);
    EXPECT_TRUE(Receives("b"));
}

TEST_F(ServiceLoopTest, AScheduleFileReplacedByRenamingIsReadAgain) {
    ASSERT_TRUE(Receives("a"));
    Play("c");
    writeFile(dir.path() / "schedule.toml.new", "second");
    // The path now names another file, so a watch on the old file alone would miss this.
    std::filesystem::rename(dir.path() / "schedule.toml.new", scheduleFile);
    EXPECT_TRUE(Receives("c"));
}

TEST_F(ServiceLoopTest, AScheduleFileWrittenInPlaceIsReadAgain) {
    ASSERT_TRUE(Receives("a"));
    Play("b");
    writeFile(scheduleFile, "third");
    EXPECT_TRUE(Receives("b"));
}

TEST_F(ServiceLoopTest, AValuesFileReplacedByRenamingSendsTheNewValues) {
    ASSERT_TRUE(Receives("a"));
    writeFile(dir.path() / "rate.abc", FieldDocument("usd"));
    writeFile(dir.path() / "fields.json", R"({"usd": "92,50"})");
    {
        // The lock ends with this block, before the signal makes the loop load again.
        std::lock_guard lock(file.mutex);
        file.current.values = dir.path() / "fields.json";
        file.current.entries = {{"hall", dir.path() / "rate.abc"}};
    }
    kill(getpid(), SIGHUP);
    ASSERT_TRUE(ReceivesWith("rate", R"({"usd": "92,50"})"));
    // No signal and no schedule change from here on: the renamed values file alone must cause the
    // second upload.
    writeFile(dir.path() / "fields.new", R"({"usd": "93,00"})");
    std::filesystem::rename(dir.path() / "fields.new", dir.path() / "fields.json");
    EXPECT_TRUE(ReceivesWith("rate", R"({"usd": "93,00"})"));
}

TEST_F(ServiceLoopTest, TerminateEndsTheLoop) {
    ASSERT_TRUE(Receives("a"));
    kill(getpid(), SIGTERM);
    // Returns only once the loop has ended, so the service can then be read from this thread.
    loop.join();
    EXPECT_FALSE(service->Busy());
}

} // namespace
} // namespace lum::service
