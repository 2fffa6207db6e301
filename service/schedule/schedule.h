#pragma once

#include "common/datetime/date_time.h"
#include "editor/serial/port_address.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A schedule: which message plays on which sign, when. Read from a TOML file
// (schedule_reader.h); what plays at a moment is the matcher's (matcher.h).
namespace lum::schedule {

// Days of the week as bits of Show::days: Monday is bit 0, Sunday bit 6.
inline constexpr std::uint8_t kEveryDay = 0x7f;

struct Sign {
    std::string name;            // a-z, 0-9, "_" and "-", as the file names it
    std::string port;            // as written: any form lumtool accepts
    serial::PortAddress address; // the port read
    int line = 0;                // where the file defines it
};

// One [[show]] entry. Times are local wall-clock times. A range whose `from`
// is later than its `to` runs over midnight; `days` and `dates` then name the
// day on which the range starts, and the part after midnight belongs to it.
struct Show {
    std::string document;               // as written, relative to the schedule's folder
    std::filesystem::path documentPath; // the file itself
    std::vector<std::size_t> signs;     // indices into Schedule::signs, in the order named
    std::uint8_t days = kEveryDay;
    // Seconds after midnight; both or neither. `to` is exclusive. Without
    // them the entry matches its whole days.
    std::optional<int> from;
    std::optional<int> to;
    // The first and the last day on which the entry starts (inclusive); either
    // may be left open.
    std::optional<datetime::Date> firstDate;
    std::optional<datetime::Date> lastDate;
    std::int64_t priority = 0; // the highest wins; among equals the one listed first
    int line = 0;              // the line of its [[show]] header
    int documentLine = 0;      // the line of its `document` key
};

struct Schedule {
    std::filesystem::path file;                    // the schedule file as named
    std::vector<Sign> signs;                       // in the order of the file
    std::optional<std::string> dataFile;           // [data] file, as written
    std::optional<std::filesystem::path> dataPath; // relative to the schedule's folder
    int dataLine = 0;                              // the line of its `file` key
    std::vector<Show> shows;                       // in the order of the file
    std::optional<std::string> httpToken;          // [http] token
    std::optional<std::string> mqttBroker;         // [mqtt] broker, "mqtt://HOST:PORT"
    std::optional<std::string> mqttUser;           // [mqtt] user
    std::optional<std::string> mqttPassword;       // [mqtt] password
};

// The sign of that name, or nothing.
std::optional<std::size_t> findSign(const Schedule& schedule, std::string_view name);

} // namespace lum::schedule
