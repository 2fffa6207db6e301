/*
 * Keeps one row per sign in an SQLite table: the program it was last given, its latest failure and
 * when its clock was set. Each kind of event is an insert that turns into an update when the sign
 * already has a row, and it touches only the columns it concerns, so the others keep their values.
 * A Batch joins several such changes into one transaction on the same connection and undoes them
 * unless Commit is reached.
 */
#include "service/runner/state_store.h"

namespace lum::service {

namespace {

// ReadRow takes the columns by position, so a change of order here must be made there too.
constexpr const char* kColumns =
    "sign, port, document, program_sha256, program_size, since, last_failure, failed_at, "
    "failures_in_row, clock_set_at";

SignRecord ReadRow(const SqliteStatement& s) {
    SignRecord r;
    r.sign = s.Text(0);
    r.port = s.Text(1);
    r.document = s.Text(2);
    r.programSha256 = s.Text(3);
    r.programSize = s.Integer(4);
    r.since = s.Text(5);
    r.lastFailure = s.Text(6);
    r.failedAt = s.Text(7);
    r.failuresInRow = s.Integer(8);
    r.clockSetAt = s.Text(9);
    return r;
}

} // namespace

StateStore::StateStore(const std::filesystem::path& file, Access access)
    : db_(file, access == Access::Writer ? SqliteDb::Mode::ReadWrite : SqliteDb::Mode::ReadOnly) {
    // A reader creates nothing: a missing file already failed to open, and a file without the
    // table makes All and Find throw when they prepare their query.
    if (access == Access::Reader)
        return;
    // Comes before the first SQL, so if it throws, the journal mode and the table are left as they
    // were.
    lock_.emplace(file);
    // Write-ahead logging: readers never wait for the writer, and a commit
    // is whole once its log record is on the disk (synchronous=FULL).
    db_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                "CREATE TABLE IF NOT EXISTS signs ("
                " sign TEXT PRIMARY KEY NOT NULL, port TEXT NOT NULL DEFAULT '',"
                " document TEXT NOT NULL DEFAULT '', program_sha256 TEXT NOT NULL DEFAULT '',"
                " program_size INTEGER NOT NULL DEFAULT 0, since TEXT NOT NULL DEFAULT '',"
                " last_failure TEXT NOT NULL DEFAULT '', failed_at TEXT NOT NULL DEFAULT '',"
                " failures_in_row INTEGER NOT NULL DEFAULT 0,"
                " clock_set_at TEXT NOT NULL DEFAULT '')");
}

std::vector<SignRecord> StateStore::All() {
    SqliteStatement s =
        db_.Prepare(std::string("SELECT ") + kColumns + " FROM signs ORDER BY sign");
    std::vector<SignRecord> all;
    while (s.Step())
        all.push_back(ReadRow(s));
    return all;
}

std::optional<SignRecord> StateStore::Find(const std::string& sign) {
    SqliteStatement s =
        db_.Prepare(std::string("SELECT ") + kColumns + " FROM signs WHERE sign = ?1");
    s.Bind(1, sign);
    // The sign is the primary key, so there is at most one row and one Step is enough.
    if (!s.Step())
        return std::nullopt;
    return ReadRow(s);
}

StateStore::Batch::Batch(StateStore& store) : store_(store) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the changes. SQLite does not nest transactions, so a second Batch on the
    // same store throws while one is open.
    store_.db_.Execute("BEGIN IMMEDIATE");
}

StateStore::Batch::~Batch() {
    if (!open_)
        return;
    // An exception leaving a destructor would end the program.
    try {
        store_.db_.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite has rolled back by itself after the error that brought us here.
    }
}

void StateStore::Batch::Commit() {
    store_.db_.Execute("COMMIT");
    // Reached only when COMMIT succeeded; if it threw, the destructor still tries to roll back.
    open_ = false;
}

// Each change is one statement, which SQLite runs as one transaction (or
// part of a Batch's): the row is never seen half changed.
void StateStore::Received(const std::string& sign, const std::string& port,
                          const std::string& document, const std::string& sha256, std::int64_t size,
                          const std::string& at) {
    // Ends the run of failures but keeps last_failure and failed_at, so the latest failure can
    // still be read after a success.
    SqliteStatement s = db_.Prepare(
        "INSERT INTO signs (sign, port, document, program_sha256, program_size, since) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(sign) DO UPDATE SET port = ?2, "
        "document = ?3, program_sha256 = ?4, program_size = ?5, since = ?6, failures_in_row = 0");
    s.Bind(1, sign);
    s.Bind(2, port);
    s.Bind(3, document);
    s.Bind(4, sha256);
    s.Bind(5, size);
    s.Bind(6, at);
    // The statement yields no rows, so this one Step carries out the whole change; a failure
    // throws.
    s.Step();
}

void StateStore::Interrupted(const std::string& sign, const std::string& port,
                             const std::string& at) {
    // Document, hash and size are cleared together, so the row claims no program for the sign. The
    // count of failures is left alone.
    SqliteStatement s = db_.Prepare(
        "INSERT INTO signs (sign, port, since) VALUES (?1, ?2, ?3) ON CONFLICT(sign) DO UPDATE "
        "SET port = ?2, document = '', program_sha256 = '', program_size = 0, since = ?3");
    s.Bind(1, sign);
    s.Bind(2, port);
    s.Bind(3, at);
    s.Step();
}

void StateStore::Failed(const std::string& sign, const std::string& port, const std::string& why,
                        const std::string& at) {
    // The first failure of a new sign inserts 1, and later ones add to the stored count: 1, 2, 3,
    // then 0 after Received and 1 at the next failure. The program columns stay as they are.
    SqliteStatement s =
        db_.Prepare("INSERT INTO signs (sign, port, last_failure, failed_at, failures_in_row) "
                    "VALUES (?1, ?2, ?3, ?4, 1) ON CONFLICT(sign) DO UPDATE SET port = ?2, "
                    "last_failure = ?3, failed_at = ?4, failures_in_row = failures_in_row + 1");
    s.Bind(1, sign);
    s.Bind(2, port);
    s.Bind(3, why);
    s.Bind(4, at);
    s.Step();
}

void StateStore::ClockSet(const std::string& sign, const std::string& port, const std::string& at) {
    // Setting the clock does not reset failures_in_row. For a sign without a row, the other
    // columns take the table's defaults.
    SqliteStatement s =
        db_.Prepare("INSERT INTO signs (sign, port, clock_set_at) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT(sign) DO UPDATE SET port = ?2, clock_set_at = ?3");
    s.Bind(1, sign);
    s.Bind(2, port);
    s.Bind(3, at);
    s.Step();
}

} // namespace lum::service
