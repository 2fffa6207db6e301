/*
 * Opens one database file and runs SQL on it, either directly with Execute or through a prepared
 * statement that is bound, stepped and then read column by column. Columns may be read only after
 * a Step that returned true. A statement keeps a pointer to its SqliteDb for error texts, so the
 * database must outlive its statements.
 */
#include "service/runner/sqlite_db.h"

#include <chrono>
#include <sqlite3.h>

namespace lum::service {

namespace {

// The writer holds its lock only for one small transaction: a reader (or a
// second writer refused later) waits this long rather than failing at once.
constexpr std::chrono::milliseconds kBusyWait{5000};

} // namespace

SqliteDb::SqliteDb(const std::filesystem::path& file, Mode mode) : file_(file) {
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, so two threads must not
    // use one SqliteDb or its statements at the same time.
    if (sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message. It is closed here
        // because the destructor does not run when the constructor throws, and the message is
        // copied first because closing frees it.
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(file.string() + ": cannot open: " + why);
    }
    sqlite3_busy_timeout(db_, static_cast<int>(kBusyWait.count()));
}

SqliteDb::~SqliteDb() {
    sqlite3_close(db_);
}

void SqliteDb::Fail(const std::string& what) const {
    throw SqliteError(file_.string() + ": " + what + ": " + sqlite3_errmsg(db_));
}

void SqliteDb::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw SqliteError(file_.string() + ": " + why);
    }
}

SqliteStatement SqliteDb::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    // Compiles only the first statement in the text; several at once belong in Execute.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        Fail("cannot read");
    return {*this, statement};
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(other.statement_) {
    // sqlite3_finalize ignores null, so the emptied source no longer finalises the handle that has
    // moved.
    other.statement_ = nullptr;
}

void SqliteStatement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before Step.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        db_->Fail("cannot bind a value");
}

void SqliteStatement::Bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK)
        db_->Fail("cannot bind a value");
}

void SqliteStatement::BindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK)
        db_->Fail("cannot bind a value");
}

bool SqliteStatement::Step() {
    const int r = sqlite3_step(statement_);
    if (r == SQLITE_ROW)
        return true;
    if (r == SQLITE_DONE)
        return false;
    // A lock held past the busy wait and a broken constraint both end here; Fail does not return,
    // so no value follows.
    db_->Fail("cannot read or write");
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count because the fetch may convert the value. NULL
    // comes back as an empty string; OptionalText tells the two apart.
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr)
        return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::optional<std::string> SqliteStatement::OptionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    return Text(column);
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

} // namespace lum::service
