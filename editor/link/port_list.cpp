/*
 * Turns the port names found on the system into sorted device paths to choose from, or gives a
 * fixed list when there are none.
 */
#include "editor/link/port_list.h"

#include <algorithm>
#include <cctype>

namespace lum::link {

void SortPortNames(std::vector<std::string>& names) {
    auto lower = [](const std::string& s) {
        std::string out = s;
        // std::tolower is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Names that differ only in case compare equal and keep their given order.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
}

std::vector<std::string> PortChoices(const std::vector<std::string>& found) {
    if (found.empty())
        return {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/ttyUSB0"};
    std::vector<std::string> paths;
    // A name with a slash is taken as a path already; "ttyS0" becomes "/dev/ttyS0".
    for (const auto& name : found)
        paths.push_back(name.find('/') == std::string::npos ? "/dev/" + name : name);
    SortPortNames(paths);
    return paths;
}

} // namespace lum::link
