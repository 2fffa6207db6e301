/*
 * Runs lumtool through the shell, waits for it to end and returns its exit code with both outputs
 * read back from files.
 */
#include "tests/lumtool/run_tool.h"

#include "tests/support/test_files.h"

#include <cstdlib>
#include <sys/wait.h>

namespace lum::test {

ToolRun runLumtool(const std::string& args, const std::filesystem::path& folder,
                   const std::string& before) {
    // The captures get their own folder, so a test that lists the caller's folder never sees them.
    TempDir capture;
    const std::filesystem::path out = capture.path() / "out";
    const std::filesystem::path err = capture.path() / "err";
    // No separator follows `before`: "TZ=Europe/Berlin" sets the variable for lumtool alone, while
    // a separate command must bring its own "&&" or ";".
    const std::string command = "cd '" + folder.string() + "' && " + before +
                                " '" LUMTOOL_PATH "' " + args + " </dev/null >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

} // namespace lum::test
