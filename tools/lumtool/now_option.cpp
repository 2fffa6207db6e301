/*
 * Turns the text of --now into the local time the information items show, or throws a UsageError
 * that names the part at fault.
 */
#include "tools/lumtool/now_option.h"

#include "common/datetime/date_time.h"
#include "tools/lumtool/command.h"

namespace lum::tool {

fonts::LocalTime parseNowOption(const std::string& text) {
    const datetime::Parsed<datetime::DateTime> p = datetime::parseDateTime(text);
    switch (p.problem) {
    case datetime::Problem::None:
        break;
    case datetime::Problem::Form:
        throw UsageError("--now takes YYYY-MM-DDTHH:MM:SS, not \"" + text + "\"");
    case datetime::Problem::NoSuchDate:
        // The form is already right here, so the date is the first 10 characters and the time
        // starts at 11, after the "T": "2024-05-01T25:00:00" gives "25:00:00" below.
        throw UsageError("--now: no such date " + text.substr(0, 10));
    case datetime::Problem::NoSuchTime:
        throw UsageError("--now: no such time of day " + text.substr(11));
    }
    const datetime::Date& d = p.value.date;
    const datetime::TimeOfDay& t = p.value.time;
    return {d.year, d.month, d.day, t.hour, t.minute, t.second};
}

} // namespace lum::tool
