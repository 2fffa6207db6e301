#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Tables of cases with readable row names: `ctest -N` and failure messages
// show each row by its name, never as a dump of its bytes.
namespace lum::test {

// One row: a name that says what the row shows, and its data.
template <class T> struct Named {
    std::string name;
    T value;
};

template <class T> void PrintTo(const Named<T>& row, std::ostream* os) {
    *os << row.name;
}

// For a row type of its own with a `name` member: prints the row by its name.
// Put it after the type, in the type's namespace.
#define LUM_TEST_NAMED_ROWS(Type)                                                                  \
    [[maybe_unused]] inline void PrintTo(const Type& row, std::ostream* os) {                      \
        *os << row.name;                                                                           \
    }

// The name generator for INSTANTIATE_TEST_SUITE_P, for any row type with a
// `name`: the name with every character a test name cannot hold made "_".
inline constexpr auto caseName = [](const auto& info) {
    std::string name(info.param.name);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return name;
};

} // namespace lum::test
