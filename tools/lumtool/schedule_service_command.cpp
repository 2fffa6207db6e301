/*
 * Runs the sign service in the foreground and prints the state it keeps. For `run`, the options
 * are checked first, then the clock, signal waiter, state store and service are built in that
 * order, the service is started, and the fronts are started over a control that both sides share.
 * The main thread then stays in RunService until the service stops. `status` opens the same state
 * file as a reader and needs no running service. The two meet only in that file, whose path both
 * get from StateFile.
 */
#include "common/datadir/data_folder.h"
#include "editor/calibration/sensor_ini.h"
#include "editor/serial/port_address.h"
#include "service/runner/schedule_file.h"
#include "service/runner/service_loop.h"
#include "service/runner/sign_link.h"
#include "service/runner/state_store.h"
#include "service/schedule/schedule_reader.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/now_option.h"
#include "tools/lumtool/schedule_command.h"
#include "tools/lumtool/service_fronts.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

// The sign service as `schedule run` and `schedule status`: a thin command
// over the service library (service/runner/).
namespace lum::tool {

namespace {

constexpr const char* kStateName = "schedule-state.sqlite";

// An absent --state means the default file in the data folder, but an empty one is refused, since
// an empty path names no file.
std::filesystem::path StateFile(const Args& a) {
    if (const auto state = a.value("--state")) {
        if (state->empty())
            throw UsageError("--state needs a file name, not an empty text");
        return *state;
    }
    return datadir::dataFolder() / kStateName;
}

constexpr const char* kLogPrefix = "lumtool schedule: ";

// --http HOST:PORT, checked before anything starts.
std::optional<std::string> HttpOption(const Args& a) {
    const auto http = a.value("--http");
    if (!http)
        return std::nullopt;
    // Tested apart from the address itself, so that an empty text gets a message saying what is
    // expected.
    if (http->empty())
        throw UsageError("--http needs HOST:PORT, not an empty text");
    try {
        // Only the check is wanted: the parsed address is dropped and the text handed on as given.
        // The exception becomes a UsageError, so that a bad address counts as a wrong call.
        serial::ParseHostPort(*http, false, *http);
    } catch (const std::exception& e) {
        throw UsageError(std::string("--http: ") + e.what());
    }
    return http;
}

// The fronts' settings: the option, and the file's [http] and [mqtt] tables
// as they read when the service started (a file that reads no more is left
// to the service, which says why).
FrontSettings FrontsOf(std::optional<std::string> httpOption,
                       const std::filesystem::path& scheduleFile) {
    FrontSettings settings;
    settings.httpOption = std::move(httpOption);
    // A reading of its own, separate from the one the service does through setup.load. If it
    // fails, the file's fields stay unset and only the command's option can ask for a front.
    const schedule::ReadOutcome read = schedule::readSchedule(scheduleFile);
    if (read.ok()) {
        const schedule::Schedule& s = read.schedule;
        settings.httpListen = s.httpListen;
        settings.httpToken = s.httpToken;
        settings.mqttBroker = s.mqttBroker;
        settings.mqttUser = s.mqttUser;
        settings.mqttPassword = s.mqttPassword;
    }
    settings.log = &std::cerr;
    settings.logPrefix = kLogPrefix;
    return settings;
}

int RunScheduleService(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--state", "--now", "--http"});
    if (a.positional.size() != 1)
        throw UsageError(a.positional.empty() ? "no schedule file given"
                                              : "one schedule file at a time");
    const std::filesystem::path scheduleFile = a.positional[0];
    std::optional<std::string> httpOption = HttpOption(a);
    // The time zone (TZ) is read once, before any local time is worked out.
    tzset();
    // Held through the base type, so the rest of the function does not care whether the clock
    // starts at the real time or at the one given with --now.
    std::unique_ptr<service::ServiceClock> clock;
    if (const auto now = a.value("--now")) {
        const fonts::LocalTime t = parseNowOption(*now);
        clock = std::make_unique<service::RunningClock>(
            service::TimeOfLocal({t.year, t.month, t.day, t.hour, t.minute, t.second}));
    } else {
        clock = std::make_unique<service::RunningClock>();
    }
    const std::filesystem::path stateFile = StateFile(a);

    // Before any thread: the signals reach only the waiter.
    service::ServiceWaiter waiter;
    service::StateStore state(stateFile, service::StateStore::Access::Writer);
    // The setup carries bare pointers to state and clock and a callback that refers to waiter. All
    // three are declared before signService and so are destroyed after it; keep that order when
    // moving lines.
    service::ServiceSetup setup;
    setup.scheduleFile = scheduleFile;
    setup.load = service::LoadScheduleFile;
    setup.state = &state;
    setup.clock = clock.get();
    setup.link = service::PortLink();
    setup.log = &std::cerr;
    setup.logPrefix = kLogPrefix;
    setup.calibration =
        calibration::readSensorIni(datadir::dataFolder() / calibration::kSensorIniName);
    setup.wake = [&waiter] { waiter.Wake(); };
    service::SignService signService(setup);
    if (!signService.Start())
        return kExitFailed;
    // The fronts see the service as it started, then after each turn.
    service::ServiceControl control([&waiter] { waiter.Wake(); });
    // Published before the fronts start, so that the first request to reach one already finds the
    // service's state.
    control.Publish(signService);
    // Declared after control, which the fronts are given by reference, so on an early return they
    // are destroyed before it.
    std::vector<std::unique_ptr<ServiceFront>> fronts;
    try {
        // One front that cannot start ends the whole command, rather than letting the service run
        // without a way in that was asked for.
        fronts = startFronts(FrontsOf(std::move(httpOption), scheduleFile), control);
    } catch (const std::exception& e) {
        std::cerr << kLogPrefix << e.what() << std::endl;
        return kExitFailed;
    }
    std::cerr << kLogPrefix << "running " << scheduleFile.string() << " from "
              << service::FormatLocal(clock->Now()) << ", state in " << stateFile.string()
              << std::endl;
    // The last argument lets RunService stop the fronts itself: clearing the vector destroys them,
    // and a front stops when destroyed.
    service::RunService(signService, waiter, *clock, scheduleFile, &control,
                        [&fronts] { fronts.clear(); });
    std::cerr << kLogPrefix << "stopped" << std::endl;
    return kExitOk;
}

int ShowScheduleStatus(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--state"});
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const std::filesystem::path file = StateFile(a);
    // Tested before the store is opened, so that a mistyped path gets a plain message and not an
    // empty report.
    if (!std::filesystem::exists(file)) {
        std::cerr << "lumtool schedule: " << file.string()
                  << ": no such file: no service has kept its state there yet\n";
        return kExitFailed;
    }
    service::StateStore state(file, service::StateStore::Access::Reader);
    for (const service::SignRecord& r : state.All()) {
        std::cout << r.sign << ": ";
        // An empty hash has two meanings, told apart by since: with a time, a transfer broke off
        // and the sign's content is unknown; without one, nothing has been received. The second
        // branch relies on this one being tested first.
        if (r.programSha256.empty() && !r.since.empty())
            std::cout << "program unknown since " << r.since << " (a transfer broke off)";
        else if (r.programSha256.empty())
            std::cout << "no program received";
        else
            std::cout << r.document << " since " << r.since << ", " << r.programSize
                      << " bytes, SHA-256 " << r.programSha256;
        std::cout << "; port " << r.port;
        if (!r.clockSetAt.empty())
            std::cout << "; clock set " << r.clockSetAt;
        if (!r.lastFailure.empty()) {
            std::cout << "; last failure " << r.failedAt << ": " << r.lastFailure;
            // A failure can stay on record with a count of 0, and then it is shown without the
            // count.
            if (r.failuresInRow > 0)
                std::cout << " (" << r.failuresInRow << " failed attempts since the last success)";
        }
        std::cout << "\n";
    }
    // Success means that the records could be read; signs with failures do not change the status.
    return kExitOk;
}

// The option names repeat those given to parseArgs in each function, and the two lists have to be
// kept in step.
const ScheduleSubcommandRegistrar runReg{
    {"run", {"--state", "--now", "--http"}, RunScheduleService}};
const ScheduleSubcommandRegistrar statusReg{{"status", {"--state"}, ShowScheduleStatus}};

} // namespace

} // namespace lum::tool
