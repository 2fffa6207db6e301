/*
 * Checks how port names are sorted, found in a sysfs-like folder and turned into the choices a
 * window offers. The folder is built in a temporary directory, so the result does not depend on
 * the machine's own ports.
 */
#include "editor/link/port_list.h"
#include "tests/support/test_files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(PortList, SortsAsTextWithoutCase) {
    std::vector<std::string> names{"COM2", "com3", "COM10", "COM1"};
    lum::link::SortPortNames(names);
    // Compared character by character, COM10 comes before COM2 because '1' is less than '2'; com3
    // keeps its own letter case.
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM10", "COM2", "com3"}));
}

TEST(PortList, HardwareTerminalsFromSysfs) {
    const lum::test::TempDir temp;
    const fs::path& dir = temp.path();
    auto port = [&](const std::string& name, bool device, const char* type) {
        fs::create_directories(dir / name);
        if (device)
            fs::create_directories(dir / name / "device");
        if (type)
            std::ofstream(dir / name / "type") << type << "\n";
    };
    port("ttyUSB0", true, nullptr);
    port("ttyS0", true, "4");
    port("ttyS1", true, "0"); // a serial-core slot without a UART
    port("tty1", false, nullptr);
    port("ttyACM0", true, nullptr);
    port("ttyS2", true, nullptr); // no type to read: no UART either
    port("console", true, nullptr);
    // The USB and ACM names pass without a type file, while a ttyS name needs a type other than 0.
    // A name without a device folder, such as tty1, is left out.
    EXPECT_EQ(lum::link::SerialPortNames(dir),
              (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0"}));
    EXPECT_TRUE(lum::link::SerialPortNames(dir / "missing").empty());
}

TEST(PortList, WindowOffersDevicePathsOrLikelyPortsWhenNoneIsFound) {
    EXPECT_EQ(lum::link::PortChoices({"ttyUSB0", "ttyS10", "ttyS2"}),
              (std::vector<std::string>{"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0"}));
    EXPECT_EQ(lum::link::PortChoices({}),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3",
                                        "/dev/ttyUSB0"}));
}

} // namespace
