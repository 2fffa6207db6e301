#pragma once

#include <ostream>
#include <string_view>

// The version every program reports, the project's own.
namespace lum::version {

std::string_view projectVersion();

// `PROGRAM --version` as the only argument: prints "PROGRAM VERSION" to `out`
// and returns true, and the program ends with status 0. The window programs
// ask before they open a display, so it answers without one.
bool answerVersion(std::string_view program, int argc, const char* const* argv, std::ostream& out);

} // namespace lum::version
