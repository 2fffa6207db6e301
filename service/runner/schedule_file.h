#pragma once

#include "service/runner/schedule_view.h"

#include <filesystem>
#include <memory>

namespace lum::service {

// A schedule file read by the schedule library (service/schedule/): its
// signs, what each plays at a moment as its matcher decides on the local
// time (daylight saving time as it rules), its values file. Throws
// std::runtime_error with every fault, "FILE:LINE: KEY: MESSAGE", when the
// file does not read.
std::unique_ptr<ScheduleView> LoadScheduleFile(const std::filesystem::path& file);

} // namespace lum::service
