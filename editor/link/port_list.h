#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The serial ports the system has, for the user to choose from.
namespace lum::link {

// Port names as the system names them ("ttyS0", "ttyUSB0"), sorted.
// `classDir` is where the system lists its terminal devices (platform file).
std::vector<std::string> SerialPortNames(const std::filesystem::path& classDir);
std::vector<std::string> SerialPortNames();

// The ports the link window offers: the system's ports as device paths,
// sorted; when the system has none, the likely ones (/dev/ttyS0 to
// /dev/ttyS3, /dev/ttyUSB0), beside which the user may type any path.
std::vector<std::string> PortChoices(const std::vector<std::string>& found);

// Sorts as text without regard to case: "COM10" comes before "COM2".
void SortPortNames(std::vector<std::string>& names);

} // namespace lum::link
