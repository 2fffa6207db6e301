/*
 * Reports the project's version and answers a lone request for it.
 */
#include "common/version/version.h"

namespace lum::version {

std::string_view projectVersion() {
    return LUM_VERSION;
}

bool answerVersion(std::string_view program, int argc, const char* const* argv, std::ostream& out) {
    // argc counts the program's name, so 2 means one argument.
    if (argc != 2 || std::string_view(argv[1]) != "--version")
        return false;
    out << program << ' ' << projectVersion() << '\n';
    return true;
}

} // namespace lum::version
