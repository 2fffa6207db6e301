#include "editor/compiler/output_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

PosixOutputFile::PosixOutputFile(std::filesystem::path path) : path_(std::move(path)) {
    // The check's outputs are written only into regular files of their own
    // name: a symbolic link planted in a shared folder must not make the
    // check write (perhaps as root) wherever it points, so links are refused
    // (O_NOFOLLOW). O_NONBLOCK keeps the open of a FIFO from waiting for a
    // reader; the kind is then checked before anything is written. Nothing
    // is emptied here: see empty().
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                 0666);
    if (fd_ < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw OutputFileError(path_, "cannot create", "is a symbolic link");
        // A FIFO without a reader (ENXIO), a device without its driver...
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            throw OutputFileError(path_, "cannot create", "not a regular file");
        throw OutputFileError(path_, "cannot create", error);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        throw OutputFileError(path_, "cannot create", "not a regular file");
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

void PosixOutputFile::empty() {
    if (::ftruncate(fd_, 0) != 0)
        throw OutputFileError(path_, "cannot create", errno);
}

bool PosixOutputFile::tryLock() {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            throw OutputFileError(path_, "cannot lock", errno);
    }
}

void PosixOutputFile::lock() {
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw OutputFileError(path_, "cannot lock", errno);
    }
}

PosixOutputFile::~PosixOutputFile() {
    close();
}

std::size_t PosixOutputFile::write(std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void PosixOutputFile::truncate(std::uint64_t size) {
    // Best effort: the write that made this necessary is reported already.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        return;
}

int PosixOutputFile::close() {
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
}

PairedOutput::PairedOutput(OutputFile& program, OutputFile& listing)
    : programFile_(program), listingFile_(listing) {}

void PairedOutput::ProgramSink::write(std::string_view bytes) {
    owner_.program_.append(bytes);
    owner_.unitStarts_.insert(owner_.unitStarts_.end(), bytes.size(), owner_.listing_.size());
}

void PairedOutput::clear() {
    program_.clear();
    listing_.clear();
    unitStarts_.clear();
}

void PairedOutput::commitIfLarge() {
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
    clear();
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
