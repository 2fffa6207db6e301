/*
 * Looks a sign up by exact name and gives its index, or nothing, by linear scan.
 */
#include "service/schedule/schedule.h"

namespace lum::schedule {

std::optional<std::size_t> findSign(const Schedule& schedule, std::string_view name) {
    for (std::size_t i = 0; i < schedule.signs.size(); ++i)
        if (schedule.signs[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace lum::schedule
