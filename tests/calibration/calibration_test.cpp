/*
 * Checks the text functions for the two calibration values, then the reading and writing of the
 * file that holds them. calibrationByte turns a text into a byte, while sensor.ini is parsed,
 * updated, read and written as plain texts without that conversion. The tables feed one row at a
 * time to a parameterised test named after the row. The file tests each work in a temporary folder
 * of their own, so they share no state. Reading falls back to "0" for both values, while writing
 * throws CalibrationError when it cannot put the texts in place.
 */
#include "editor/calibration/calibration_value.h"
#include "editor/calibration/sensor_ini.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::calibration {
namespace {

struct ByteCase {
    const char* name;
    const char* text;
    int byte;
};
LUM_TEST_NAMED_ROWS(ByteCase)

class CalibrationByte : public ::testing::TestWithParam<ByteCase> {};

// The text counts as a whole number with an optional sign, and its value is taken modulo 256.
// Anything else, or a number outside the signed 32-bit range, gives 0. The second expectation
// turns the byte back into decimal text, so "300" gives 44 and then "44".
TEST_P(CalibrationByte, KeepsTheLowEightBitsOfAWholeNumber) {
    EXPECT_EQ(calibrationByte(GetParam().text), GetParam().byte);
    EXPECT_EQ(calibrationText(calibrationByte(GetParam().text)), std::to_string(GetParam().byte));
}

// 300 is 256 + 44, and -1 wraps to 255. PastSmallest and VeryLong pin down the range rule: their
// low eight bits are 255, yet 0 is wanted. PastLargest cannot show this alone, as its low byte is
// 0 anyway.
const ByteCase kByteCases[] = {
    {"Zero", "0", 0},
    {"Small", "42", 42},
    {"Wraps", "300", 44},
    {"MinusOne", "-1", 255},
    {"Plus", "+7", 7},
    {"LeadingZeros", "007", 7},
    {"Largest", "2147483647", 255},
    {"PastLargest", "2147483648", 0},
    {"Smallest", "-2147483648", 0},
    {"PastSmallest", "-2147483649", 0},
    {"Letters", "x", 0},
    {"Empty", "", 0},
    {"SignOnly", "-", 0},
    {"Spaces", " 5", 0},
    {"TrailingSpace", "5 ", 0},
    {"Fraction", "1.5", 0},
    {"TrailingLetters", "12a", 0},
    {"Hex", "0x10", 0},
    {"VeryLong", "99999999999999999999999", 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, CalibrationByte, ::testing::ValuesIn(kByteCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IniCase {
    const char* name;
    const char* text;
    const char* pressure;
    const char* humidity;
};
LUM_TEST_NAMED_ROWS(IniCase)

class SensorIniRead : public ::testing::TestWithParam<IniCase> {};

TEST_P(SensorIniRead, FindsTheTwoKeys) {
    const CalibrationTexts t = parseSensorIni(GetParam().text);
    EXPECT_EQ(t.pressure, GetParam().pressure);
    EXPECT_EQ(t.humidity, GetParam().humidity);
}

// A missing key gives "0", but a key with nothing after the equals sign gives an empty text, as
// "2=" in AnythingIsKept shows. Section names match in any case but in full, so [sensors] is not
// [sensor]. Spaces and quotes around a value are removed, and the value need not be a number.
const IniCase kIniCases[] = {
    {"Empty", "", "0", "0"},
    {"Plain", "[sensor]\n1=12\n2=34\n", "12", "34"},
    {"CrLf", "[sensor]\r\n1=12\r\n2=34\r\n", "12", "34"},
    {"Spaces", "  [ sensor ]  \n 1 = 12 \n\t2\t=\t34", "12", "34"},
    {"Comments", "; c\n[sensor]\n;1=9\n# 2=8\n1=12\n", "12", "0"},
    {"OtherSectionsFirst", "[other]\n1=5\n[sensor]\n2=7\n[more]\n1=6\n", "0", "7"},
    {"CaseOfTheSection", "[SENSOR]\n1=3\n", "3", "0"},
    {"MissingSection", "[sensors]\n1=3\n", "0", "0"},
    {"FirstKeyCounts", "[sensor]\n1=3\n1=4\n", "3", "0"},
    {"Quoted", "[sensor]\n1=\"300\"\n", "300", "0"},
    {"AnythingIsKept", "[sensor]\n1=abc\n2=\n", "abc", ""},
    {"ByteOrderMark", "\xEF\xBB\xBF[sensor]\n1=12\n", "12", "0"},
};

INSTANTIATE_TEST_SUITE_P(Files, SensorIniRead, ::testing::ValuesIn(kIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UpdateCase {
    const char* name;
    const char* before;
    const char* after;
};
LUM_TEST_NAMED_ROWS(UpdateCase)

class SensorIniUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(SensorIniUpdate, ChangesOnlyTheTwoKeys) {
    EXPECT_EQ(updateSensorIni(GetParam().before, {"44", "255"}), GetParam().after);
}

// A new file gets CRLF line ends, while an existing one keeps its own. A rewritten line loses the
// spaces around its key and value. A missing key goes before the blank line that ends the section,
// not after it. A last line without a line end, such as "x=1", gets one before the section is
// added.
const UpdateCase kUpdateCases[] = {
    {"NewFile", "", "[sensor]\r\n1=44\r\n2=255\r\n"},
    {"InPlace", "; keep\r\n[sensor]\r\n 1 = 300 \r\n2=x\r\n[b]\r\nk=v\r\n",
     "; keep\r\n[sensor]\r\n1=44\r\n2=255\r\n[b]\r\nk=v\r\n"},
    {"MissingKeyJoinsTheSection", "[sensor]\n1=3\n\n[b]\n", "[sensor]\n1=44\n2=255\n\n[b]\n"},
    {"MissingSectionIsAdded", "[a]\nx=1", "[a]\nx=1\n[sensor]\n1=44\n2=255\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, SensorIniUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SensorIniFile, MissingFileReadsZeroAndIsCreatedAtExit) {
    test::TempDir dir;
    const auto path = dir.path() / "sensor.ini";
    EXPECT_EQ(readSensorIni(path), (CalibrationTexts{"0", "0"}));
    // Writing back what was read from a missing file creates it with both keys, so the zeros
    // become explicit.
    writeSensorIni(path, readSensorIni(path));
    EXPECT_EQ(test::readFile(path), "[sensor]\r\n1=0\r\n2=0\r\n");
}

TEST(SensorIniFile, TextsReadAndWrittenBackKeepTheFile) {
    test::TempDir dir;
    const auto path = dir.path() / "sensor.ini";
    const std::string text = "[sensor]\r\n1=abc\r\n2= 300\r\n";
    test::writeFile(path, text);
    writeSensorIni(path, readSensorIni(path));
    // The texts are not reduced to bytes on the way: "abc" and "300" survive, and only the space
    // before 300 is lost.
    EXPECT_EQ(test::readFile(path), "[sensor]\r\n1=abc\r\n2=300\r\n");
    EXPECT_EQ(readSensorIni(path), (CalibrationTexts{"abc", "300"}));
}

TEST(SensorIniFile, UnwritableFolderIsReported) {
    test::TempDir dir;
    // The folder "missing" does not exist, and the writer throws instead of creating it.
    EXPECT_THROW(writeSensorIni(dir.path() / "missing" / "sensor.ini", {}), CalibrationError);
}

// In a shared data folder another user may plant the link, to a file that
// only the editor's user (perhaps root) may write.
TEST(SensorIniFile, APlantedLinkIsNotWrittenThrough) {
    test::TempDir dir;
    const auto victim = dir.path() / "victim";
    test::writeFile(victim, "[sensor]\n1=5\n");
    const auto path = dir.path() / "sensor.ini";
    std::filesystem::create_symlink(victim, path);
    EXPECT_THROW(writeSensorIni(path, {"1", "2"}), CalibrationError);
    // is_symlink looks at the link itself. Together with the unchanged target this rules out both
    // writing through the link and replacing it with a new file.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(test::readFile(victim), "[sensor]\n1=5\n");
}

// What stands in sensor.ini's place when it is no small regular file: made in
// a folder, returning the path.
using Planted = std::function<std::filesystem::path(const std::filesystem::path& dir)>;

class SensorIniNotAFile : public ::testing::TestWithParam<test::Named<Planted>> {};

// Reading never hangs nor takes all memory; writing leaves the thing alone.
TEST_P(SensorIniNotAFile, ReadsAsZeroAndIsNotReplaced) {
    test::TempDir dir;
    const auto path = GetParam().value(dir.path());
    EXPECT_EQ(readSensorIni(path), (CalibrationTexts{"0", "0"}));
    // lstat does not follow links, so the link row compares the link and not its target.
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    EXPECT_THROW(writeSensorIni(path, {"1", "2"}), CalibrationError);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    // A new inode would mean that the thing was replaced, a new size that it was written in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, SensorIniNotAFile,
    ::testing::Values(test::Named<Planted>{"link_to_dev_zero",
                                           [](const std::filesystem::path& d) {
                                               // /dev/zero has no end, so reading until end of file
                                               // would not finish.
                                               std::filesystem::create_symlink("/dev/zero",
                                                                               d / "sensor.ini");
                                               return d / "sensor.ini";
                                           }},
                      test::Named<Planted>{"fifo",
                                           [](const std::filesystem::path& d) {
                                               ::mkfifo((d / "sensor.ini").c_str(), 0600);
                                               // Opening a fifo for reading normally blocks until a
                                               // writer opens it, and here there is none.
                                               return d / "sensor.ini";
                                           }},
                      test::Named<Planted>{"folder",
                                           [](const std::filesystem::path& d) {
                                               std::filesystem::create_directory(d / "sensor.ini");
                                               return d / "sensor.ini";
                                           }},
                      test::Named<Planted>{"too_large",
                                           [](const std::filesystem::path& d) {
                                               // The two keys stand at the front with valid values,
                                               // so zeros show that an oversized file is refused as
                                               // a whole and not read up to the limit. The 20 bytes
                                               // before the filler put the size 20 bytes over
                                               // kMaxSensorIniSize.
                                               test::writeFile(
                                                   d / "sensor.ini",
                                                   "[sensor]\r\n1=5\r\n2=6\r\n" +
                                                       std::string(kMaxSensorIniSize, ';'));
                                               return d / "sensor.ini";
                                           }}),
    test::caseName);

} // namespace
} // namespace lum::calibration
