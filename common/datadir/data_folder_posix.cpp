/*
 * Gathers the process's surroundings from the environment, /proc and the file system, has
 * chooseDataFolder pick a folder from them, then creates it. The gathering only reads; makeFolders
 * is the one step that changes the disk.
 */
#include "common/datadir/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::datadir {
namespace {

std::optional<std::string> environment(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    // A variable set to nothing comes back as an empty string, not nullopt, so callers must tell
    // the two apart.
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// Makes the folder and any missing parents with mode 0700: the data folder
// holds the user's programs and calibration, nobody else's business.
void makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        // EEXIST lets existing parents pass with their mode unchanged, but also a plain file in
        // the last place, which the stat below catches.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            // Saved first, since building the message may change errno.
            const int error = errno;
            throw DataFolderError("cannot create the data folder " + folder.string() + ": " +
                                      std::strerror(error),
                                  DataFolderProblem::CannotCreate, folder, error);
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DataFolderError("the data folder " + folder.string() + " is not a folder",
                              DataFolderProblem::NotAFolder, folder);
}

} // namespace

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link can't be read, the working directory stands in.
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

bool installedLocation(const std::filesystem::path& programFolder) {
    if (systemLocation(programFolder))
        return true;
    if (programFolder.filename() != "bin")
        return false;
    // For /home/u/.local/bin this is /home/u/.local/share/lumcraft8/installed.
    const std::filesystem::path marker =
        programFolder.parent_path() / "share" / kDataFolderName / kInstalledMarker;
    struct stat st {};
    return ::stat(marker.c_str(), &st) == 0;
}

std::filesystem::path dataFolder() {
    Surroundings s;
    s.dataDirVariable = environment(kDataDirVariable);
    s.programFolder = programFolder();
    s.programFolderWritable = ::access(s.programFolder.c_str(), W_OK) == 0;
    s.xdgDataHome = environment("XDG_DATA_HOME");
    s.home = environment("HOME");
    // Needed beside the write test, which root passes even for /usr/bin.
    s.programFolderInstalled = installedLocation(s.programFolder);
    const std::filesystem::path folder = chooseDataFolder(s);
    makeFolders(folder);
    return folder;
}

} // namespace lum::datadir
