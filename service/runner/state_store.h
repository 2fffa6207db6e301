#pragma once

#include "service/runner/sqlite_db.h"
#include "service/runner/writer_lock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the service knows of each sign between runs, in an SQLite file: the
// program it holds (its SHA-256 as hexadecimal digits), from which document,
// since when, and the last failure. The service is its one writer; each
// change is one transaction in write-ahead logging, so a killed service
// leaves either the old row or the new one, and `schedule status` reads it
// while the service runs.
namespace lum::service {

struct SignRecord {
    std::string sign;
    std::string port;
    // The program the sign holds; empty when none is known to be there
    // (`since` then tells from when, after an interrupted transfer).
    std::string document;
    std::string programSha256;
    std::int64_t programSize = 0;
    std::string since; // local time, YYYY-MM-DDTHH:MM:SS
    // The last failed attempt, kept after a later success so that status
    // still shows it; cleared never, replaced by the next failure.
    std::string lastFailure;
    std::string failedAt;
    std::int64_t failuresInRow = 0; // since the last success
    std::string clockSetAt;
};

class StateStore {
public:
    enum class Access { Writer, Reader };
    // The writer creates the file and its table, and is refused while
    // another writer has it open; a reader only reads (and fails when the
    // file is missing).
    StateStore(const std::filesystem::path& file, Access access);

    std::vector<SignRecord> All();
    std::optional<SignRecord> Find(const std::string& sign);

    // The sign received a program.
    void Received(const std::string& sign, const std::string& port, const std::string& document,
                  const std::string& sha256, std::int64_t size, const std::string& at);
    // A program transfer ended after some bytes without completing: the
    // sign's program is unknown from `at` on.
    void Interrupted(const std::string& sign, const std::string& port, const std::string& at);
    // An attempt failed; `why` is the line the service wrote.
    void Failed(const std::string& sign, const std::string& port, const std::string& why,
                const std::string& at);
    void ClockSet(const std::string& sign, const std::string& port, const std::string& at);

    // The changes made while it lives reach the disk together at Commit(),
    // with one flush rather than one each: a service that collects a
    // thousand finished transfers at once would otherwise wait seconds for
    // the disk. Dropped without Commit() (an exception), they are undone.
    class Batch {
    public:
        explicit Batch(StateStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

    private:
        StateStore& store_;
        bool open_ = true;
    };

private:
    std::optional<WriterLock> lock_;
    SqliteDb db_;
};

} // namespace lum::service
