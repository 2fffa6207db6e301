// Serial ports from sysfs: every terminal device backed by hardware, less
// the serial-core slots that have no UART behind them.
#include "editor/link/port_list.h"

#include <fstream>
#include <system_error>

namespace lum::link {

namespace {

// Serial-core ports (ttyS*) report their UART type; a port whose type is
// unknown (0) or unreadable has no UART behind it: the kernel makes such
// slots for every possible legacy port.
bool EmptySlot(const std::filesystem::path& entry) {
    std::ifstream in(entry / "type");
    int type = -1;
    if (in >> type)
        return type == 0;
    return entry.filename().string().rfind("ttyS", 0) == 0;
}

// The terminals that stand for others: the console and the current terminal.
bool Alias(const std::string& name) {
    return name == "console" || name == "tty" || name == "ptmx";
}

} // namespace

std::vector<std::string> SerialPortNames(const std::filesystem::path& classDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(classDir, ec)) {
        std::error_code e;
        if (Alias(entry.path().filename().string()) ||
            !std::filesystem::exists(entry.path() / "device", e) || EmptySlot(entry.path()))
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
