#include "editor/link/port_list.h"

#include <algorithm>
#include <cctype>

namespace lum::link {

void SortPortNames(std::vector<std::string>& names) {
    auto lower = [](const std::string& s) {
        std::string out = s;
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
}

} // namespace lum::link
