#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The data folder: where cmpres8.dat, cmpres.bak and sensor.ini live. The
// editor's check writes there, the emulator plays from there, the link window
// uploads from there. Every program asks this one helper, so the programs of
// one folder always agree.
namespace lum::datadir {

// Set by tests and scripts to name the data folder outright.
inline constexpr std::string_view kDataDirVariable = "LUMCRAFT8_DATA_DIR";
// Below $XDG_DATA_HOME (default ~/.local/share).
inline constexpr std::string_view kDataFolderName = "lumcraft8";
// The file the install puts beside the gallery in share/lumcraft8: programs
// in the bin folder beside that share folder are installed ones. The build
// tree draws the gallery into the same place but has no such file.
inline constexpr std::string_view kInstalledMarker = "installed";

// Why no data folder can be had.
enum class DataFolderProblem {
    NoFolder,     // no variable, the program's folder not writable, no usable home
    CannotCreate, // `error` holds errno
    NotAFolder,   // something else stands at the folder's place
};

// No data folder can be had; the message names the folder and the cause in
// English (lumtool's words), the members the same for a window.
class DataFolderError : public std::runtime_error {
public:
    DataFolderError(const std::string& message, DataFolderProblem problem,
                    std::filesystem::path folder, int error = 0)
        : std::runtime_error(message), problem_(problem), folder_(std::move(folder)),
          error_(error) {}
    DataFolderProblem problem() const { return problem_; }
    // The folder that could not be used; for NoFolder, the program's folder.
    const std::filesystem::path& folder() const { return folder_; }
    int error() const { return error_; }

private:
    DataFolderProblem problem_;
    std::filesystem::path folder_;
    int error_;
};

// What the choice depends on, read from the environment and the file system.
struct Surroundings {
    std::optional<std::string> dataDirVariable; // LUMCRAFT8_DATA_DIR
    std::filesystem::path programFolder;        // the running program's folder
    bool programFolderWritable = false;
    std::optional<std::string> xdgDataHome; // XDG_DATA_HOME
    std::optional<std::string> home;        // HOME
    // The programs are installed ones (installedLocation()): their folder is
    // never the data folder, however writable (root may write to /usr/bin).
    bool programFolderInstalled = false;
};

// The rule, without touching anything: the variable when set and not empty;
// else the program's folder when the user may write to it and the programs
// are not installed ones (a portable copy, the build tree); else
// $XDG_DATA_HOME/lumcraft8, where XDG_DATA_HOME counts only as an absolute
// path and defaults to $HOME/.local/share. Throws DataFolderError when none
// applies (no usable home either).
std::filesystem::path chooseDataFolder(const Surroundings& s);

// Whether `programFolder` lies in the system's own folders for programs:
// /usr (with /usr/local) or /opt. By the path alone.
bool systemLocation(const std::filesystem::path& programFolder);

// Whether the programs in `programFolder` are installed ones: in a system
// location, or in the bin folder of a prefix whose share/lumcraft8 holds the
// install's marker file.
bool installedLocation(const std::filesystem::path& programFolder);

// The running program's own folder.
std::filesystem::path programFolder();

// The data folder of this process, made (mode 0700) when it does not exist
// yet. Throws DataFolderError.
std::filesystem::path dataFolder();

} // namespace lum::datadir
