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
// with standard input from /dev/null, after the shell command `before`
// (such as a ulimit).
ToolRun runLumtool(const std::string& args, const std::filesystem::path& folder = ".",
                   const std::string& before = "");

} // namespace lum::test
