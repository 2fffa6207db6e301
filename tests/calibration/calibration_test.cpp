#include "editor/calibration/calibration_value.h"
#include "editor/calibration/sensor_ini.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::calibration {
namespace {

struct ByteCase {
    const char* name;
    const char* text;
    int byte;
};

class CalibrationByte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(CalibrationByte, KeepsTheLowEightBitsOfAWholeNumber) {
    EXPECT_EQ(calibrationByte(GetParam().text), GetParam().byte);
    EXPECT_EQ(calibrationText(calibrationByte(GetParam().text)), std::to_string(GetParam().byte));
}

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

class SensorIniRead : public ::testing::TestWithParam<IniCase> {};

TEST_P(SensorIniRead, FindsTheTwoKeys) {
    const CalibrationTexts t = parseSensorIni(GetParam().text);
    EXPECT_EQ(t.pressure, GetParam().pressure);
    EXPECT_EQ(t.humidity, GetParam().humidity);
}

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

class SensorIniUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(SensorIniUpdate, ChangesOnlyTheTwoKeys) {
    EXPECT_EQ(updateSensorIni(GetParam().before, {"44", "255"}), GetParam().after);
}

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
    writeSensorIni(path, readSensorIni(path));
    EXPECT_EQ(test::readFile(path), "[sensor]\r\n1=0\r\n2=0\r\n");
}

TEST(SensorIniFile, TextsReadAndWrittenBackKeepTheFile) {
    test::TempDir dir;
    const auto path = dir.path() / "sensor.ini";
    const std::string text = "[sensor]\r\n1=abc\r\n2= 300\r\n";
    test::writeFile(path, text);
    writeSensorIni(path, readSensorIni(path));
    EXPECT_EQ(test::readFile(path), "[sensor]\r\n1=abc\r\n2=300\r\n");
    EXPECT_EQ(readSensorIni(path), (CalibrationTexts{"abc", "300"}));
}

TEST(SensorIniFile, UnwritableFolderIsReported) {
    test::TempDir dir;
    EXPECT_THROW(writeSensorIni(dir.path() / "missing" / "sensor.ini", {}), CalibrationError);
}

} // namespace
} // namespace lum::calibration
