/*
 * Turns facts gathered by the caller into a folder choice, reading neither the environment nor the
 * disk. The first rule that fits wins, and paths are judged by their text alone.
 */
#include "common/datadir/data_folder.h"

#include <algorithm>

namespace lum::datadir {

std::filesystem::path chooseDataFolder(const Surroundings& s) {
    if (s.dataDirVariable && !s.dataDirVariable->empty())
        return *s.dataDirVariable;
    if (s.programFolderWritable && !s.programFolderInstalled)
        return s.programFolder;
    // An empty or relative value fails this test and falls through to HOME, as if unset.
    if (s.xdgDataHome && std::filesystem::path(*s.xdgDataHome).is_absolute())
        return std::filesystem::path(*s.xdgDataHome) / kDataFolderName;
    if (s.home && std::filesystem::path(*s.home).is_absolute())
        return std::filesystem::path(*s.home) / ".local" / "share" / kDataFolderName;
    throw DataFolderError("no folder for cmpres8.dat and sensor.ini: " + s.programFolder.string() +
                              " is not writable and HOME is not set; set " +
                              std::string(kDataDirVariable),
                          DataFolderProblem::NoFolder, s.programFolder);
}

bool systemLocation(const std::filesystem::path& programFolder) {
    // Normalising first makes /usr/../home/x count as /home/x; comparing whole components keeps
    // /usrx from matching /usr.
    const std::filesystem::path normal = programFolder.lexically_normal();
    // /usr/local lies under /usr.
    for (const std::filesystem::path top : {"/usr", "/opt"})
        if (std::mismatch(top.begin(), top.end(), normal.begin(), normal.end()).first == top.end())
            return true;
    return false;
}

} // namespace lum::datadir
