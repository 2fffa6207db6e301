#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The data folder: where cmpres8.dat, cmpres.bak and sensor.ini live. The
// editor's check writes there, the emulator plays from there, the link window
// uploads from there. Every program asks this one helper, so the programs of
// one folder always agree.
namespace lum::datadir {

// Set by tests and scripts to name the data folder outright.
inline constexpr std::string_view kDataDirVariable = "LUMCRAFT8_DATA_DIR";
// Below $XDG_DATA_HOME (default ~/.local/share).
inline constexpr std::string_view kDataFolderName = "lumcraft8";

// No data folder can be had; the message names the folder and the cause.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the choice depends on, read from the environment and the file system.
struct Surroundings {
    std::optional<std::string> dataDirVariable; // LUMCRAFT8_DATA_DIR
    std::filesystem::path programFolder;        // the running program's folder
    bool programFolderWritable = false;
    std::optional<std::string> xdgDataHome; // XDG_DATA_HOME
    std::optional<std::string> home;        // HOME
};

// The rule, without touching anything: the variable when set and not empty;
// else the program's folder when the user may write to it (a portable copy,
// the build tree); else $XDG_DATA_HOME/lumcraft8, where XDG_DATA_HOME counts
// only as an absolute path and defaults to $HOME/.local/share. Throws
// DataFolderError when none applies (no usable home either).
std::filesystem::path chooseDataFolder(const Surroundings& s);

// The running program's own folder.
std::filesystem::path programFolder();

// The data folder of this process, made (mode 0700) when it does not exist
// yet. Throws DataFolderError.
std::filesystem::path dataFolder();

} // namespace lum::datadir
