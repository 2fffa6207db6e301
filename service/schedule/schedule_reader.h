#pragma once

#include "service/schedule/schedule.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reading a schedule file (TOML). Every fault is reported with the file, the
// line and the key it concerns; a file with any fault gives no schedule.
namespace lum::schedule {

// Bounds on what a file may ask of the reader.
inline constexpr std::size_t kMaxScheduleFileSize = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxShows = 10000;
inline constexpr std::size_t kMaxSigns = 10000;
inline constexpr std::size_t kMaxSignNameLength = 64;
// Faults reported at most; the rest are counted in one last fault.
inline constexpr std::size_t kMaxFaults = 100;

struct Fault {
    std::filesystem::path file;
    int line = 0;    // 0 when the file itself is at fault (not found, too large)
    std::string key; // "show[2].from", "signs.hall.port"; empty for a fault of the syntax
    std::string message;
};

// "FILE:LINE: KEY: MESSAGE", without the parts a fault lacks.
std::string format(const Fault& fault);

struct ReadOutcome {
    Schedule schedule; // meaningful only when there is no fault
    std::vector<Fault> faults;
    bool ok() const { return faults.empty(); }
};

// Whether a sign may be called so: 1 to kMaxSignNameLength characters of
// a-z, 0-9, "_" and "-".
bool isSignName(std::string_view name);

// Reads the text of a schedule file named `file` (relative documents are
// resolved against its folder). Shows are counted from 1 in keys: the first
// [[show]] is "show[1]".
ReadOutcome parseSchedule(std::string_view text, const std::filesystem::path& file);

// Reads the file through the whole-file reader, at most kMaxScheduleFileSize
// bytes.
ReadOutcome readSchedule(const std::filesystem::path& file);

} // namespace lum::schedule
