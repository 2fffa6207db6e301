// Serial ports from sysfs: every terminal device backed by hardware, less
// the serial-core slots that have no UART behind them.
#include "editor/link/port_list.h"

#include <fstream>
#include <system_error>

namespace lum::link {

namespace {

// Serial-core ports report their UART type; 0 means no UART was found.
bool EmptySlot(const std::filesystem::path& entry) {
    std::ifstream in(entry / "type");
    int type = -1;
    return in >> type && type == 0;
}

} // namespace

std::vector<std::string> SerialPortNames(const std::filesystem::path& classDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(classDir, ec)) {
        std::error_code e;
        if (!std::filesystem::exists(entry.path() / "device", e) || EmptySlot(entry.path()))
            continue;
        names.push_back(entry.path().filename().string());
    }
    SortPortNames(names);
    return names;
}

std::vector<std::string> SerialPortNames() {
    return SerialPortNames("/sys/class/tty");
}

} // namespace lum::link
