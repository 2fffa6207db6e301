#include "common/datadir/data_folder.h"

namespace lum::datadir {

std::filesystem::path chooseDataFolder(const Surroundings& s) {
    if (s.dataDirVariable && !s.dataDirVariable->empty())
        return *s.dataDirVariable;
    if (s.programFolderWritable)
        return s.programFolder;
    if (s.xdgDataHome && std::filesystem::path(*s.xdgDataHome).is_absolute())
        return std::filesystem::path(*s.xdgDataHome) / kDataFolderName;
    if (s.home && std::filesystem::path(*s.home).is_absolute())
        return std::filesystem::path(*s.home) / ".local" / "share" / kDataFolderName;
    throw DataFolderError("no folder for cmpres8.dat and sensor.ini: " + s.programFolder.string() +
                              " is not writable and HOME is not set; set " +
                              std::string(kDataDirVariable),
                          DataFolderProblem::NoFolder, s.programFolder);
}

} // namespace lum::datadir
