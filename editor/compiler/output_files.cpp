/*
 * Gathers program bytes and listing text through two sinks, then writes both out in one commit.
 * Each program byte records where its unit starts in the gathered listing, and commit uses these
 * offsets to find the matching end of one file when the other is written short. The error is
 * thrown only after that.
 */
#include "editor/compiler/output_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lum::compiler {
namespace {

// Every byte unit of the listing is "0xNN".
constexpr std::size_t kUnitLength = 4;

} // namespace

OutputFileError::OutputFileError(const std::filesystem::path& path, std::string_view action,
                                 int error)
    : std::runtime_error(std::string(action) + " " + path.string() + ": " + std::strerror(error)),
      path_(path), error_(error) {}

OutputFileError::OutputFileError(const std::filesystem::path& path, std::string_view action,
                                 std::string_view reason)
    : std::runtime_error(std::string(action) + " " + path.string() + ": " + std::string(reason)),
      path_(path), error_(0) {}

PairedOutput::PairedOutput(OutputFile& program, OutputFile& listing)
    : programFile_(program), listingFile_(listing) {}

void PairedOutput::ProgramSink::write(std::string_view bytes) {
    owner_.program_.append(bytes);
    // Keeps one entry per program byte. The offset is right only if the byte reaches this sink
    // before its unit reaches the listing sink.
    owner_.unitStarts_.insert(owner_.unitStarts_.end(), bytes.size(), owner_.listing_.size());
}

void PairedOutput::clear() {
    program_.clear();
    listing_.clear();
    unitStarts_.clear();
}

void PairedOutput::commitIfLarge() {
    // Either buffer can fill first: above 8 listing characters per program byte, the listing does.
    if (program_.size() >= kProgramBatch || listing_.size() >= kListingBatch)
        commit();
}

void PairedOutput::commit() {
    int programError = 0;
    const std::size_t programDone = programFile_.write(program_, programError);
    // The listing goes as far as the program went: up to the unit of the
    // first byte that did not make it.
    const std::size_t listingTarget =
        programDone < program_.size() ? unitStarts_[programDone] : listing_.size();
    int listingError = 0;
    const std::size_t listingDone =
        listingFile_.write(std::string_view(listing_).substr(0, listingTarget), listingError);
    if (listingDone < listingTarget) {
        // Cut both back to the program bytes whose unit made it whole.
        const auto listed = static_cast<std::size_t>(
            std::upper_bound(
                unitStarts_.begin(), unitStarts_.begin() + programDone, listingDone,
                [](std::size_t done, std::size_t start) { return done < start + kUnitLength; }) -
            unitStarts_.begin());
        if (listed < programDone) {
            programFile_.truncate(programWritten_ + listed);
            listingFile_.truncate(listingWritten_ + unitStarts_[listed]);
        }
    }
    const bool programFailed = programDone < program_.size();
    const bool listingFailed = listingDone < listingTarget;
    programWritten_ += programDone;
    listingWritten_ += listingDone;
    // Emptied before the throws, so a later commit does not write the same bytes again.
    clear();
    // When both writes fail, the program's error is the one reported.
    if (programFailed)
        throw OutputFileError(programFile_.path(), "cannot write", programError);
    if (listingFailed)
        throw OutputFileError(listingFile_.path(), "cannot write", listingError);
}

void PairedOutput::close() {
    commit();
    if (const int error = programFile_.close())
        throw OutputFileError(programFile_.path(), "cannot write", error);
    if (const int error = listingFile_.close())
        throw OutputFileError(listingFile_.path(), "cannot write", error);
}

} // namespace lum::compiler
