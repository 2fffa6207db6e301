/*
 * Checks lumtool render when --gif names something other than a regular file: a character device
 * or a FIFO. Each test writes a small program into a temporary folder, runs the tool there and
 * compares the exit code and stderr.
 */
#include "tests/lumtool/run_tool.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace lum::test {
namespace {

// `--gif` naming a device: written into as by any Unix tool, never replaced
// by a regular file (as root a rename would succeed).
struct DeviceCase {
    std::string device;
    int exitCode;
    std::string inStderr;
};

class LumtoolRenderIntoADevice : public ::testing::TestWithParam<Named<DeviceCase>> {
protected:
    TempDir dir;
};

TEST_P(LumtoolRenderIntoADevice, WritesIntoItAndLeavesItADevice) {
    const DeviceCase& c = GetParam().value;
    // The length is passed because the literal contains zero bytes, where a plain C string would
    // end.
    writeFile(dir.path() / "cmpres8.dat", std::string("\x02\x01\x00\x01Hi\x00\x03\x00\x00", 10));
    const ToolRun r = runLumtool("render cmpres8.dat --gif " + c.device, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << r.err;
    // lstat does not follow links, so a symbolic link put in the device's place would fail too.
    struct stat st {};
    ASSERT_EQ(::lstat(c.device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LumtoolRenderIntoADevice,
    ::testing::Values(Named<DeviceCase>{"DevNull", {"/dev/null", 0, ""}},
                      Named<DeviceCase>{"DevFull", {"/dev/full", 2, "No space left on device"}}),
    caseName);

TEST(LumtoolRenderIntoAFifo, WithNoReaderNamesTheFile) {
    TempDir dir;
    writeFile(dir.path() / "cmpres8.dat", std::string("\x02\x01\x00\x01Hi\x00\x03\x00\x00", 10));
    ASSERT_EQ(::mkfifo((dir.path() / "out.gif").c_str(), 0600), 0);
    const ToolRun r = runLumtool("render cmpres8.dat --gif out.gif", dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // rfind with position 0 can match only there, so stderr has to begin with this text.
    EXPECT_EQ(r.err.rfind("lumtool render: out.gif: no program reads from it", 0), 0u) << r.err;
}

} // namespace
} // namespace lum::test
