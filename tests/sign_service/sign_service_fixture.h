/*
 * Runs a SignService against fakes: a temporary directory holds the documents and the state,
 * ScheduleFile supplies the schedule, and FakeSignLink records what is sent. A test fills
 * `file.current`, calls Begin, then alternates between setting `clock` and calling Settle, which
 * drives the service to rest. What reached the signs is compared with Program, which compiles the
 * same document on its own. End followed by Begin acts as a restart, since the state file stays in
 * `dir`.
 */
#pragma once

#include "service/runner/sign_service.h"
#include "tests/sign_service/fake_sign_link.h"
#include "tests/support/fake_schedule.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

// A service over a schedule the test writes, signs reached at once and a
// simulated clock, stepped by the test.
namespace lum::service::fixture {

using test::FakeEntry;
using test::FakeSignLink;
using test::ScheduleFile;
using test::SentProgram;
using test::TempDir;
using test::writeFile;

inline const TimePoint kMorning = TimeOfLocal({2027, 1, 4, 8, 0, 0});

// A document that shows `items` with the first output effect.
inline std::string Items(const std::string& items) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )" +
           items + "]}]}";
}
inline std::string Text(const std::string& text) {
    return R"({"type": "text", "text": ")" + text + R"("})";
}
inline std::string Field(const std::string& name) {
    return R"({"type": "field", "name": ")" + name + R"(", "style": 0})";
}

class SignServiceTest : public ::testing::Test {
protected:
    std::filesystem::path Document(const std::string& name, const std::string& items) {
        writeFile(dir.path() / name, Items(items));
        return dir.path() / name;
    }
    // Compiles with the values file as it stands at this call, so after a test rewrites that file
    // the expected bytes carry the new values.
    std::vector<std::uint8_t> Program(const std::filesystem::path& doc) {
        const document::FieldValues values = file.current.values.empty()
                                                 ? document::FieldValues{}
                                                 : document::loadFieldValues(file.current.values);
        return CompileDocument(doc, values, {}).program;
    }
    void AddSign(const std::string& name) { file.current.signs.push_back({name, "port-" + name}); }

    void Begin() {
        state =
            std::make_unique<StateStore>(dir.path() / "state.sqlite", StateStore::Access::Writer);
        ServiceSetup setup;
        setup.scheduleFile = dir.path() / "schedule.toml";
        setup.load = file.Loader();
        setup.state = state.get();
        setup.clock = &clock;
        setup.link = signs.Link();
        setup.log = &log;
        ASSERT_TRUE((service = std::make_unique<SignService>(setup))->Start());
    }
    // The service goes first because it was given a bare pointer to the state. Releasing the state
    // also gives up its writer hold, which the next Begin needs.
    void End() {
        service.reset();
        state.reset();
    }
    // Steps until every transfer that was due has ended and been seen.
    std::optional<TimePoint> Settle() {
        for (;;) {
            const std::optional<TimePoint> next = service->Step();
            if (!service->Busy())
                return next;
            // The wait only covers the transfer itself; its outcome is taken in by the Step of the
            // next round.
            EXPECT_TRUE(test::WaitUntil([&] { return !service->Transferring(); }, [] {}));
        }
    }
    // The latest program sent to the port, or an empty one when none was.
    std::vector<std::uint8_t> ProgramsTo(const std::string& port) {
        std::vector<std::uint8_t> last;
        for (const SentProgram& p : signs.Programs())
            if (p.port == port)
                last = p.program;
        return last;
    }
    std::size_t CountTo(const std::string& port) {
        std::size_t n = 0;
        for (const SentProgram& p : signs.Programs())
            n += p.port == port ? 1 : 0;
        return n;
    }

    // Members are destroyed from the last up, so the service ends before the state, log, link and
    // clock it points to, and the directory goes after the state file is closed.
    TempDir dir;
    ScheduleFile file;
    // Starts at 07:50, so entries that begin at kMorning are not yet due.
    SimulatedClock clock{kMorning - std::chrono::minutes(10)};
    FakeSignLink signs{clock};
    std::ostringstream log;
    std::unique_ptr<StateStore> state;
    std::unique_ptr<SignService> service;
};

} // namespace lum::service::fixture
