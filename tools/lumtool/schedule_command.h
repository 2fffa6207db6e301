#pragma once

#include <string>
#include <string_view>
#include <vector>

// `lumtool schedule SUBCOMMAND ...`: each subcommand (check, run, status)
// lives in a file of its own and registers itself here, as the commands do.
namespace lum::tool {

struct ScheduleSubcommand {
    std::string_view name;
    std::vector<std::string>
        valueOptions; // so that `lumtool schedule --days` is told what is missing
    int (*run)(const std::vector<std::string>& args); // the arguments after the subcommand's name
};

std::vector<ScheduleSubcommand>& scheduleSubcommands();

struct ScheduleSubcommandRegistrar {
    explicit ScheduleSubcommandRegistrar(ScheduleSubcommand s) {
        scheduleSubcommands().push_back(std::move(s));
    }
};

} // namespace lum::tool
