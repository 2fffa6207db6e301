/*
 * Reads an effect program file whole, up to a size limit, and hands its bytes on by move, or words
 * for why there are none.
 */
#include "emulator/interpreter/program_file.h"

#include "common/effectprogram/codes.h"

namespace lum::interpreter {

std::string ProgramFileRead::problem() const {
    return fileio::describe(why, effectprogram::MAX_UPLOAD_SIZE);
}

std::optional<std::vector<std::uint8_t>> ProgramFileRead::take() && {
    if (!ok())
        return std::nullopt;
    return std::move(bytes);
}

ProgramFileRead readProgramFile(const std::filesystem::path& path) {
    ProgramFileRead r;
    r.why = fileio::readWholeFile(path, effectprogram::MAX_UPLOAD_SIZE);
    r.bytes.assign(r.why.bytes.begin(), r.why.bytes.end());
    // Done after the copy above, so the content is not held twice.
    r.why.bytes.clear();
    r.why.bytes.shrink_to_fit();
    return r;
}

} // namespace lum::interpreter
