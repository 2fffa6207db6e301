#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Reads an effect program file for an upload. The file's reported size is
// not trusted (files under /proc report 0, a file may grow while read): the
// reader reads to the end and stops one byte past the largest program.
namespace lum::link {

struct ProgramFile {
    enum class Status {
        Read,     // bytes holds the whole file (maybe empty)
        Missing,  // no such file
        TooLarge, // more than kMaxProgramSize bytes
        NotAFile, // a folder, device or pipe
        Failed,   // it could not be opened or read; `errorNumber` says why
    };
    Status status = Status::Read;
    std::vector<std::uint8_t> bytes;
    int errorNumber = 0; // errno where there is one (a folder: EISDIR)
    std::string error;   // the system's words, as lumtool prints them
};

ProgramFile ReadProgramFile(const std::filesystem::path& path);

} // namespace lum::link
