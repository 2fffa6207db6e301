#include "service/schedule/matcher.h"
#include "service/schedule/schedule_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes either read as a schedule whose every part holds what the reader
// promises, or give faults that each name the file; and the schedule read
// can be decided on and searched for its next change.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::schedule;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadOutcome read = parseSchedule(text, "fuzz.toml");
    if (!read.ok()) {
        if (read.faults.size() > kMaxFaults + 1)
            __builtin_trap();
        for (const Fault& f : read.faults)
            if (f.file != "fuzz.toml" || f.message.empty())
                __builtin_trap();
        return 0;
    }
    const Schedule& s = read.schedule;
    if (s.signs.empty() || s.shows.empty() || s.shows.size() > kMaxShows)
        __builtin_trap();
    for (const Sign& sign : s.signs)
        if (!isSignName(sign.name) || sign.port.empty())
            __builtin_trap();
    for (const Show& show : s.shows) {
        if (show.document.empty() || show.signs.empty() || show.days == 0 ||
            show.from.has_value() != show.to.has_value() || (show.from && *show.from == *show.to))
            __builtin_trap();
        for (std::size_t sign : show.signs)
            if (sign >= s.signs.size())
                __builtin_trap();
    }
    const Matcher matcher(s);
    const LocalMoment moment{20822, 43200};
    const Decision d = matcher.decide(moment);
    for (std::size_t show : d)
        if (show != kNoShow && show >= s.shows.size())
            __builtin_trap();
    if (const auto next = matcher.nextChange(moment, moment.day + 2))
        if (*next <= moment || matcher.decide(*next) == d)
            __builtin_trap();
    return 0;
}
