#pragma once

#include <filesystem>
#include <string>

namespace lum::test {

// What one lumtool process left behind.
struct ToolRun {
    int exitCode = -1; // -1 when it did not exit normally (a signal, an abort)
    std::string out;
    std::string err;
};

// Runs `lumtool ARGS` in `folder` through the shell (ARGS are shell words)
// with standard input from /dev/null.
ToolRun runLumtool(const std::string& args, const std::filesystem::path& folder = ".");

} // namespace lum::test
