#pragma once

#include "common/effectprogram/program_writer.h"
#include "common/posix/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The two files a check writes, cmpres8.dat and cmpres.bak, kept in step.
//
// Both are buffered in memory and written out together at the same points (at
// the end of an item once enough has gathered, and when closing), so the
// listing on disk always lists exactly the program bytes on disk, also after
// a write fails halfway: a short program write is followed by the listing up
// to the bytes that made it, and a short listing write cuts the program back
// to the bytes the listing holds. Two system calls per batch instead of two
// per byte keep a large check well under a second.
namespace lum::compiler {

// An output file that cannot be created, or a write to one that failed. The
// message names the file and the cause.
class OutputFileError : public std::runtime_error {
public:
    OutputFileError(const std::filesystem::path& path, std::string_view action, int error);
    // For a cause that is not a system error ("is a symbolic link").
    OutputFileError(const std::filesystem::path& path, std::string_view action,
                    std::string_view reason);
    const std::filesystem::path& path() const { return path_; }
    int error() const { return error_; }

private:
    std::filesystem::path path_;
    int error_;
};

// One file open for writing.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual const std::filesystem::path& path() const = 0;
    // Writes as much as it can; returns the number of bytes written and sets
    // `error` when that is fewer than asked.
    virtual std::size_t write(std::string_view bytes, int& error) = 0;
    // Cuts the file to `size` bytes (only ever shrinks it).
    virtual void truncate(std::uint64_t size) = 0;
    // Returns 0 or the error of closing.
    virtual int close() = 0;
};

// A regular file opened (created when missing) for writing, never through a
// symbolic link; throws OutputFileError when it cannot be. Its old content
// stays until empty(), so a caller opens every file it needs before emptying
// any.
class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(std::filesystem::path path);
    // Cuts the file to nothing; throws OutputFileError.
    void empty();
    // The lock that keeps two checks from writing one program at the same
    // time (two editors, an editor and `lumtool compile`): the system's
    // advisory lock (flock) on the open file, which goes with the process
    // that held it, however it ends, and which network file systems keep
    // too. Takes it if no one holds it; returns whether it is held now.
    bool tryLock();
    // Waits until the holder lets it go, then takes it.
    void lock();
    ~PosixOutputFile() override;
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    const std::filesystem::path& path() const override { return path_; }
    std::size_t write(std::string_view bytes, int& error) override;
    void truncate(std::uint64_t size) override;
    int close() override;

private:
    std::filesystem::path path_;
    posix::FileDescriptor fd_;
};

// The program and its listing, written in step through ProgramWriter's sinks.
class PairedOutput {
public:
    PairedOutput(OutputFile& program, OutputFile& listing);

    effectprogram::OutputSink& programSink() { return programSink_; }
    effectprogram::OutputSink& listingSink() { return listingSink_; }

    // At the end of an item: writes out once enough has gathered.
    void commitIfLarge();
    // Writes out everything gathered. Throws OutputFileError when a write
    // fails, after making the two files agree.
    void commit();
    // Commits and closes both files. Throws OutputFileError.
    void close();
    // The program bytes written so far.
    std::uint64_t programSize() const { return programWritten_; }
    // The program bytes written and gathered so far.
    std::uint64_t programBuilt() const { return programWritten_ + program_.size(); }

    // Batch sizes at which commitIfLarge writes out.
    static constexpr std::size_t kProgramBatch = 64 * 1024;
    static constexpr std::size_t kListingBatch = 512 * 1024;

private:
    class ProgramSink final : public effectprogram::OutputSink {
    public:
        explicit ProgramSink(PairedOutput& owner) : owner_(owner) {}
        void write(std::string_view bytes) override;

    private:
        PairedOutput& owner_;
    };
    class ListingSink final : public effectprogram::OutputSink {
    public:
        explicit ListingSink(PairedOutput& owner) : owner_(owner) {}
        void write(std::string_view bytes) override { owner_.listing_.append(bytes); }

    private:
        PairedOutput& owner_;
    };

    void clear();

    OutputFile& programFile_;
    OutputFile& listingFile_;
    ProgramSink programSink_{*this};
    ListingSink listingSink_{*this};
    std::string program_; // gathered, not yet written
    std::string listing_;
    // For each gathered program byte, the gathered listing length before its
    // byte unit: the listing that goes with the program bytes before it.
    std::vector<std::size_t> unitStarts_;
    std::uint64_t programWritten_ = 0;
    std::uint64_t listingWritten_ = 0;
};

} // namespace lum::compiler
