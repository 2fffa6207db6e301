/*
 * Reads a program file whole, up to the largest size allowed, and translates the reader's outcome
 * into a status, an errno and the system's words for it.
 */
#include "editor/link/program_file.h"

#include "common/fileio/read_file.h"
#include "editor/link/link_protocol.h"

#include <cerrno>
#include <cstring>

namespace lum::link {

ProgramFile ReadProgramFile(const std::filesystem::path& path) {
    const fileio::ReadResult r = fileio::readWholeFile(path, kMaxProgramSize);
    ProgramFile f;
    switch (r.problem) {
    case fileio::ReadProblem::None:
        // The status keeps its default, Read, so an empty file is a success with no bytes.
        f.bytes.assign(r.bytes.begin(), r.bytes.end());
        return f;
    case fileio::ReadProblem::NotFound:
        f.status = ProgramFile::Status::Missing;
        // The reader's outcome is a kind here, so the matching errno is filled in by hand.
        f.errorNumber = ENOENT;
        f.error = std::strerror(ENOENT);
        return f;
    case fileio::ReadProblem::IsFolder:
        f.status = ProgramFile::Status::NotAFile;
        f.errorNumber = EISDIR;
        f.error = std::strerror(EISDIR);
        return f;
    case fileio::ReadProblem::NotRegularFile:
        f.status = ProgramFile::Status::NotAFile;
        // errorNumber stays 0 on purpose of meaning: UnreadableProgram takes 0 as "not a regular
        // file" and looks up no cause.
        f.error = "not a regular file";
        return f;
    case fileio::ReadProblem::TooLarge:
        // The status alone tells this case; both error fields stay empty.
        f.status = ProgramFile::Status::TooLarge;
        return f;
    case fileio::ReadProblem::ReadError:
        f.status = ProgramFile::Status::Failed;
        f.errorNumber = r.error;
        f.error = std::strerror(r.error);
        return f;
    }
    return f;
}

} // namespace lum::link
