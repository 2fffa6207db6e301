#pragma once

#include "service/schedule/schedule_reader.h"

#include <gtest/gtest.h>
#include <string>

namespace lum::schedule::test {

// Signs a and b, then the entries given; a fault fails the test.
inline Schedule twoSigns(const std::string& shows) {
    const ReadOutcome read = parseSchedule("[signs.a]\nport = \"/dev/ttyS0\"\n"
                                           "[signs.b]\nport = \"/dev/ttyS1\"\n" +
                                               shows,
                                           "s.toml");
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : format(read.faults.front()));
    return read.schedule;
}

} // namespace lum::schedule::test
