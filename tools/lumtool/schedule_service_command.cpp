#include "common/datadir/data_folder.h"
#include "editor/calibration/sensor_ini.h"
#include "service/runner/schedule_file.h"
#include "service/runner/service_loop.h"
#include "service/runner/sign_link.h"
#include "service/runner/state_store.h"
#include "tools/lumtool/command.h"
#include "tools/lumtool/now_option.h"
#include "tools/lumtool/schedule_command.h"

#include <ctime>
#include <filesystem>
#include <iostream>

// The sign service as `schedule run` and `schedule status`: a thin command
// over the service library (service/runner/).
namespace lum::tool {

namespace {

constexpr const char* kStateName = "schedule-state.sqlite";

std::filesystem::path StateFile(const Args& a) {
    if (const auto state = a.value("--state")) {
        if (state->empty())
            throw UsageError("--state needs a file name, not an empty text");
        return *state;
    }
    return datadir::dataFolder() / kStateName;
}

int RunScheduleService(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--state", "--now"});
    if (a.positional.size() != 1)
        throw UsageError(a.positional.empty() ? "no schedule file given"
                                              : "one schedule file at a time");
    const std::filesystem::path scheduleFile = a.positional[0];
    // The time zone (TZ) is read once, before any local time is worked out.
    tzset();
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
    service::ServiceSetup setup;
    setup.scheduleFile = scheduleFile;
    setup.load = service::LoadScheduleFile;
    setup.state = &state;
    setup.clock = clock.get();
    setup.link = service::PortLink();
    setup.log = &std::cerr;
    setup.logPrefix = "lumtool schedule: ";
    setup.calibration =
        calibration::readSensorIni(datadir::dataFolder() / calibration::kSensorIniName);
    setup.wake = [&waiter] { waiter.Wake(); };
    service::SignService signService(setup);
    if (!signService.Start())
        return kExitFailed;
    std::cerr << "lumtool schedule: running " << scheduleFile.string() << " from "
              << service::FormatLocal(clock->Now()) << ", state in " << stateFile.string()
              << std::endl;
    service::RunService(signService, waiter, *clock, scheduleFile);
    std::cerr << "lumtool schedule: stopped" << std::endl;
    return kExitOk;
}

int ShowScheduleStatus(const std::vector<std::string>& args) {
    const Args a = parseArgs(args, {"--state"});
    if (!a.positional.empty())
        throw UsageError("unexpected argument " + a.positional[0]);
    const std::filesystem::path file = StateFile(a);
    if (!std::filesystem::exists(file)) {
        std::cerr << "lumtool schedule: " << file.string()
                  << ": no such file: no service has kept its state there yet\n";
        return kExitFailed;
    }
    service::StateStore state(file, service::StateStore::Access::Reader);
    for (const service::SignRecord& r : state.All()) {
        std::cout << r.sign << ": ";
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
            if (r.failuresInRow > 0)
                std::cout << " (" << r.failuresInRow << " failed attempts since the last success)";
        }
        std::cout << "\n";
    }
    return kExitOk;
}

const ScheduleSubcommandRegistrar runReg{{"run", {"--state", "--now"}, RunScheduleService}};
const ScheduleSubcommandRegistrar statusReg{{"status", {"--state"}, ShowScheduleStatus}};

} // namespace

} // namespace lum::tool
